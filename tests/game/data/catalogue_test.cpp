// The hero and pet catalogue assets and the player's ownership of skins.
#include <gtest/gtest.h>

#include <set>

#include "data/heroes_hard_data.h"
#include "data/pets_hard_data.h"
#include "data_fixture.h"
#include "engine/json.h"

using Catalogue = DataFixture;

TEST_F(Catalogue, HeroAssetHoldsHeroZeroWithItsSkins) {
    auto heroes = HeroesHardData::Load();
    // Assertions that stop the test guard the pointers used further down; the expectations let it
    // go on and report the remaining faults.
    ASSERT_NE(heroes, nullptr) << logs.Text();
    ASSERT_GE(heroes->NumberHero(), 1);
    const HeroHardDataInfo* hero = heroes->GetHeroDataID(0);
    ASSERT_NE(hero, nullptr);
    // Both lookups must return the same address, not equal copies, which also means that hero 0
    // stands first in the list.
    EXPECT_EQ(hero, heroes->GetHeroDataIndex(0));
    EXPECT_FALSE(hero->name.empty());
    EXPECT_FALSE(hero->skeletonData.empty());
    EXPECT_FALSE(hero->BaseAnim().empty());
    ASSERT_GE(hero->skins.size(), 12u);

    std::set<int> ids, shows;
    std::set<std::string> keys;
    int gifts = 0, locks = 0, forSale = 0;
    for (const SkinInfo& s : hero->skins) {
        SCOPED_TRACE(s.name);
        // insert reports false in its second member when the value is already there, so a repeated
        // id fails at the skin that repeats it.
        EXPECT_TRUE(ids.insert(s.id).second) << "duplicate id";
        EXPECT_TRUE(shows.insert(s.indexShow).second) << "duplicate shop position";
        // Win animations are named after the key, so a key must be unique and free of '/'.
        EXPECT_TRUE(keys.insert(s.spineKey).second) << "duplicate skeleton key";
        EXPECT_EQ(s.spineKey.find('/'), std::string::npos);
        EXPECT_FALSE(s.name.empty());
        EXPECT_FALSE(s.icon.empty());
        EXPECT_NE(s.ColorBg(), s.ColorGlory());
        gifts += s.IsGift();
        locks += s.IsLock();
        // A skin counts as for sale when it is neither a gift nor locked and has a price. Skin 0
        // costs nothing, so it is not counted here.
        forSale += !s.IsGift() && !s.IsLock() && s.cost > 0;
    }
    EXPECT_GT(gifts, 0);
    EXPECT_GT(locks, 0);
    EXPECT_GT(forSale, 0);
    // The first level shows skin 4 and skin 5 carries the ghost trail: both must exist.
    EXPECT_NE(heroes->GetSkinDataHero(0, 4), nullptr);
    EXPECT_NE(heroes->GetSkinDataHero(0, 5), nullptr);
    EXPECT_EQ(heroes->GetSkinDataHero(0, 0)->cost, 0);
}

TEST_F(Catalogue, PetAssetHoldsPetsZeroToFourWithTheirTerms) {
    auto pets = ListPetsHardData::Load();
    ASSERT_NE(pets, nullptr) << logs.Text();
    // Stops the test on a wrong count, since the loop below asks for ids 0 to 4 and position 5 is
    // expected to be one past the end.
    ASSERT_EQ(pets->NumberPet(), 5);
    const std::pair<const char*, const char*> terms[] = {{"Dragon", "dragonEfx"},
                                                         {"Unicorn", "unicornEfx"},
                                                         {"Sphinx", "Sphinx_Effect"},
                                                         {"Phoenix", "Unknown_effect"}};
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        const PetHardData* pet = pets->GetPetDataID(id);
        ASSERT_NE(pet, nullptr);
        // The table has four rows for five pets: pet 4 has no expected terms, and without this
        // guard its id would index past the array.
        if (id < 4) {
            EXPECT_EQ(pet->name, terms[id].first);
            EXPECT_EQ(pet->descriptionPet, terms[id].second);
        }
        EXPECT_FALSE(pet->skeletonData.empty());
        EXPECT_FALSE(pet->idle.empty());
        EXPECT_GT(pet->scaleWhenTransform, 0.0f);
        ASSERT_FALSE(pet->skins.empty());
        // The shop shows each pet by its first skin, and a pet comes with skin 0.
        EXPECT_EQ(pet->skins.front().id, 0);
        for (const SkinInfo& s : pet->skins) {
            EXPECT_FALSE(s.spineKey.empty());
            EXPECT_FALSE(s.emotion.empty());
            // Comparing addresses also catches two skins of one pet sharing an id: the lookup can
            // return just one of them, so the other would fail.
            EXPECT_EQ(pets->GetSkinDataPet(id, s.id), &s);
        }
    }
    // One past the last position, an unknown pet id, an unknown pet for a skin, and an unknown
    // skin of a known pet all answer null.
    EXPECT_EQ(pets->GetPetDataIndex(5), nullptr);
    EXPECT_EQ(pets->GetPetDataID(9), nullptr);
    EXPECT_EQ(pets->GetSkinDataPet(9, 0), nullptr);
    EXPECT_EQ(pets->GetSkinDataPet(0, 99), nullptr);
}

TEST_F(Catalogue, LookupsGoByIdInListOrderNotByPosition) {
    HeroesHardData heroes;
    // The ids are out of order and repeated on purpose, so that id and position never agree. The
    // null argument is the place for an error text, which is not wanted here.
    ASSERT_TRUE(engine::FromJson(R"({"Heroes":[
        {"id":7,"name":"Late","skins":[{"id":2,"spineKey":"A"},{"id":2,"spineKey":"B"}]},
        {"id":3,"name":"First"},
        {"id":3,"name":"Second"}]})",
                                 heroes, nullptr, true));
    // Two heroes share id 3; the search stops at the first match.
    EXPECT_EQ(heroes.GetHeroDataID(3)->name, "First");
    EXPECT_EQ(heroes.GetHeroDataIndex(0)->id, 7);
    // 3 is a valid id but not a valid position: three heroes fill positions 0 to 2. A negative
    // position also answers null instead of reading before the list.
    EXPECT_EQ(heroes.GetHeroDataIndex(3), nullptr);
    EXPECT_EQ(heroes.GetHeroDataIndex(-1), nullptr);
    // The same first-match rule holds for skins: of the two with id 2, "A" comes first.
    EXPECT_EQ(heroes.GetSkinDataHero(7, 2)->spineKey, "A");
    EXPECT_EQ(heroes.GetSkinDataHero(3, 0), nullptr);  // a hero without skins
    // Skin 2 exists, but under hero 7; an unknown hero ends the search with null.
    EXPECT_EQ(heroes.GetSkinDataHero(8, 2), nullptr);

    HeroesHardData empty;
    EXPECT_EQ(empty.NumberHero(), 0);
    EXPECT_EQ(empty.GetHeroDataIndex(0), nullptr);
}

TEST_F(Catalogue, ABrokenAssetLoadsNothingAndSaysWhere) {
    // Strict reading: a misspelt member is a fault, not a silent default.
    HeroesHardData heroes;
    // Filled by the strict read with the path to the fault, counting list entries from 0, so that
    // a mistake in a long asset can be found.
    std::string error;
    EXPECT_FALSE(
        engine::FromJson(R"({"Heroes":[{"id":0,"skins":[{"id":1,"isgift":true}]}]})", heroes, &error, true));
    EXPECT_NE(error.find("Heroes[0].skins[0].isgift"), std::string::npos) << error;
    // A missing asset gives a null pointer, not an empty catalogue, so callers must test the
    // result of Load.
    EXPECT_EQ(HeroesHardData::Load("HardData/NoSuchAsset"), nullptr);
    EXPECT_EQ(ListPetsHardData::Load("HardData/NoSuchAsset"), nullptr);
}

TEST_F(Catalogue, RemoveSkinKeepsOnlySkinsWithASkeletonKeyInOrder) {
    HeroesHardData heroes;
    // A missing key and an empty one are treated alike: of hero 0's four skins, ids 1 and 3 go
    // while 0 and 2 stay in their old order.
    ASSERT_TRUE(engine::FromJson(R"({"Heroes":[
        {"id":0,"skins":[{"id":0,"spineKey":"A"},{"id":1},{"id":2,"spineKey":"C"},{"id":3,"spineKey":""}]},
        {"id":1,"skins":[{"id":0}]}]})",
                                 heroes));
    // Cleared so that the number looked for below can come from RemoveSkin alone.
    logs.Clear();
    heroes.RemoveSkin();
    ASSERT_EQ(heroes.Heroes[0].skins.size(), 2u);
    EXPECT_EQ(heroes.Heroes[0].skins[0].id, 0);
    EXPECT_EQ(heroes.Heroes[0].skins[1].id, 2);
    // Its one skin has no key either and would be gone if the removal went through the whole list.
    EXPECT_EQ(heroes.Heroes[1].skins.size(), 1u);  // only the first hero is touched
    EXPECT_TRUE(logs.Contains("2")) << logs.Text();
}

// ---- ownership -----------------------------------------------------------------------------

using Ownership = DataFixture;

TEST_F(Ownership, BuyingAPetSkinBringsThePetWithItsFirstSkinButDoesNotSelectIt) {
    int giftListRefreshes = 0;
    // The hook refers to a local of this test; the fixture's destructor sets it back to null so
    // that it is not carried into the next test.
    SaverData::OnGiftSkipChanged() = [&] { ++giftListRefreshes; };
    // Pet 2 has no entry yet. The purchase creates one, puts skin 0 in first and then adds skin 3,
    // giving the list 0, 3.
    EXPECT_TRUE(SaverData::BuyPetSkin(2, 3));
    const PetSoftData* pet = SaverData::GetPet(2);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->listSkins(), (std::vector<int>{0, 3}));
    // Worn and selected are kept apart: the new pet wears its skin 0, while the selection stays at
    // -1, meaning no pet.
    EXPECT_EQ(pet->CurrentSkin(), 0);
    EXPECT_EQ(SaverData::CurrentPetSelect(), -1);
    EXPECT_EQ(SaverData::CurrentSkinPetSelect(), -1);
    // The gift id is "p", the pet and the skin: pet 2 with skin 3 gives "p23". The skin 0 that
    // came along adds no id, so the hook runs once.
    EXPECT_EQ(SaverData::GiftSkipID(), std::vector<std::string>{"p23"});
    EXPECT_EQ(giftListRefreshes, 1);

    // Skin 0 came with the pet.
    EXPECT_FALSE(SaverData::BuyPetSkin(2, 0));
    EXPECT_EQ(SaverData::GetPet(2)->listSkins(), (std::vector<int>{0, 3}));
}

TEST_F(Ownership, WearingAnUnownedSkinOfAnOwnedPetSelectsThePetButKeepsItsSkin) {
    EventRecorder<EventKey::ChangeSkinPet> changes;
    SaverData::BuyPetSkin(2, 3);
    // False speaks of the skin alone. The pet is owned, so it becomes the selected one and goes on
    // wearing skin 0.
    EXPECT_FALSE(SaverData::SetCurrentPetSkin(2, 5));
    EXPECT_EQ(SaverData::CurrentPetSelect(), 2);
    EXPECT_EQ(SaverData::CurrentSkinPetSelect(), 0);
    EXPECT_TRUE(SaverData::SetCurrentPetSkin(2, 3));
    EXPECT_EQ(SaverData::CurrentSkinPetSelect(), 3);

    // No entry: nothing selected, a line in the log, and the looks are still told to refresh.
    EXPECT_FALSE(SaverData::SetCurrentPetSkin(4, 0));
    EXPECT_EQ(SaverData::CurrentPetSelect(), 2);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Pet Not Owned"));
    // Three calls to SetCurrentPetSkin were made, with the results false, true and false, and each
    // one sent the event.
    EXPECT_EQ(changes.got.size(), 3u);

    // Asking about a pet not owned is quiet.
    logs.Clear();
    EXPECT_EQ(SaverData::GetCurrentSkinPet(4), -1);
    EXPECT_FALSE(SaverData::SkinPetOwned(4, 0));
    EXPECT_EQ(SaverData::GetPet(4), nullptr);
    EXPECT_TRUE(logs.Lines().empty()) << logs.Text();
}

TEST_F(Ownership, HeroSkinsAreBoughtOnceAndWornOnlyWhenOwned) {
    EventRecorder<EventKey::ChangeSkinHero> changes;
    // Refused, yet it leaves a trace: the gift id "h00" is listed below although nothing was
    // bought.
    EXPECT_FALSE(SaverData::BuyHeroSkin(0, 0));  // comes with the profile
    EXPECT_TRUE(SaverData::BuyHeroSkin(0, 12));
    EXPECT_FALSE(SaverData::BuyHeroSkin(0, 12));
    EXPECT_EQ(SaverData::GetHero(0)->listSkins(), (std::vector<int>{0, 12}));
    // The gift id puts the two numbers side by side; each is listed once.
    EXPECT_EQ(SaverData::GiftSkipID(), (std::vector<std::string>{"h00", "h012"}));
    // The result tells whether the id was there before, not whether it was added: "h012" is
    // already listed and gives true, "ulh" is new and gives false.
    EXPECT_TRUE(SaverData::AddNewIDRewardSkip("h012"));
    EXPECT_FALSE(SaverData::AddNewIDRewardSkip("ulh"));

    EXPECT_FALSE(SaverData::SetCurrentHeroSkin(0, 7));
    EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 0);
    EXPECT_TRUE(SaverData::SetCurrentHeroSkin(0, 12));
    EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 12);
    // One event for the refused skin 7 and one for the accepted skin 12.
    EXPECT_EQ(changes.got.size(), 2u);  // whether or not the skin changed
    EXPECT_FALSE(logs.Contains("Hero Not Owned"));
}

TEST_F(Ownership, EveryQuestionAboutAHeroNotOwnedIsLoggedAndAnswersNo) {
    struct Case {
        const char* name;
        // Answers are turned into int so that skin numbers and yes-or-no questions fit one table.
        std::function<int()> ask;
        int answer;
    };
    const Case cases[] = {
        {"skin worn", [] { return SaverData::GetCurrentSkinHero(1); }, -1},
        {"skin owned", [] { return int(SaverData::SkinHeroOwned(1, 0)); }, 0},
        {"buy", [] { return int(SaverData::BuyHeroSkin(1, 0)); }, 0},
        {"wear", [] { return int(SaverData::SetCurrentHeroSkin(1, 0)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of one belongs to this question and not to those
        // before it.
        logs.Clear();
        EXPECT_EQ(c.ask(), c.answer);
        EXPECT_EQ(logs.Count("Hero Not Owned"), 1u) << logs.Text();
    }
    // Unlike a pet, a hero is not brought along by buying one of its skins: after the attempt in
    // the table there is still no entry.
    EXPECT_EQ(SaverData::GetHero(1), nullptr);
    EXPECT_EQ(SaverData::CurrentHeroSelect(), 0);
    EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 0);
}

TEST_F(Ownership, OwnershipSurvivesASaveAndAReload) {
    // Buying has to come before wearing, because a skin that is not owned is refused.
    SaverData::BuyHeroSkin(0, 5);
    SaverData::SetCurrentHeroSkin(0, 5);
    SaverData::BuyPetSkin(1, 0);
    SaverData::SetCurrentPetSkin(1, 0);
    SaverData::SaveOnPause();
    // Entries handed out before a reload belong to the old records: look them up again.
    SaverData::LoadAll();
    EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 5);
    EXPECT_TRUE(SaverData::SkinHeroOwned(0, 5));
    EXPECT_EQ(SaverData::CurrentPetSelect(), 1);
    EXPECT_EQ(SaverData::CurrentSkinPetSelect(), 0);
}
