// The gift bar: its steps, the working list against ownership and the skip list, the three
// kinds of gift, and the bar widget filling up and handing out on the result screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "data/saver_data.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "level/gift_action.h"
#include "level/gift_finish_level.h"
#include "level/item_gift_percent.h"
#include "level/level_gifts.h"
#include "test_runtime.h"
#include "ui/announce_popup.h"
#include "ui/immune_life_popup.h"
#include "ui/ui_manager_system.h"

namespace {

// Base for the tests that need a profile and the gift list. The run and the log capture are
// members, so they exist before the constructor body and outlive the Reset in the destructor,
// which disposes the shared objects while the runtime is still there.
struct GiftFixture : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;

    GiftFixture() {
        // The singletons and static hooks belong to the process, not to one test, so whatever an
        // earlier test left has to go before the new profile is loaded.
        Reset();
        // The game scene holds the panel manager that announces gifts.
        UIManagerSystem::Instance();
        // The profile comes before the gift list: ControlIDNewReward builds the working list from
        // the saved ownership and skip list, and would otherwise work from stale values.
        SaverData::LoadAll();
        SaverData::UpdateDailyValues();
        LevelGifts::Instance()->ControlIDNewReward(false);
    }
    ~GiftFixture() override { Reset(); }
    static void Reset() {
        // Asking Exists first keeps a teardown from touching a gift manager or dispatcher that the
        // test never used.
        if (LevelGifts::Exists()) LevelGifts::Instance()->Dispose();
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        SaverData::OnHeartChanged() = nullptr;
        UIManagerSystem::SetIsLock(false);
    }

    static LevelGifts& Gifts() { return *LevelGifts::Instance(); }
    // Not a plain read: GetGift refills an emptied working list, so a test that wants to see the
    // empty state must check it before calling this. "none" stands both for no gift and for a gift
    // without an action.
    static std::string CurrentId() {
        const GiftFollowLevel* g = Gifts().GetGift();
        return g && g->action ? g->action->GetID() : "none";
    }
    // Data() is the working list, without skipped or owned gifts, while the data member is the
    // whole list from the asset. Each entry must have an action here, since it is dereferenced
    // unchecked.
    static std::vector<std::string> WorkingIds() {
        std::vector<std::string> ids;
        for (const auto& g : Gifts().Gifts()->Data()) ids.push_back(g.action->GetID());
        return ids;
    }
    // Owns every hero and pet skin of the catalogue.
    static void OwnEverything() {
        // Each purchase updates the working list by itself, so callers need no UpdateDataGift
        // afterwards.
        for (const auto& h : Gifts().Heroes()->Heroes)
            for (const auto& s : h.skins) SaverData::BuyHeroSkin(h.id, s.id);
        for (const auto& p : Gifts().Pets()->Pets)
            for (const auto& s : p.skins) SaverData::BuyPetSkin(p.id, s.id);
    }
    template <class P>
    P* ShownPanel() {
        return run->FindObjectOfType<P>();
    }
};

// Past the first list the index wraps within the loop: index 4 is 4 - 2 = 2 steps in, 2 % 2 = 0,
// so 30; index 101 gives 99 % 2 = 1, so 40. Negative indices give 0.
TEST(GiftSteps, FirstListThenTheLoopInACycle) {
    GiftFinishLevel gifts;
    gifts.percentGet = {20, 25};
    gifts.percentGetLoop = {30, 40};
    struct Case {
        int index, step;
    };
    const Case cases[] = {{-3, 0}, {-1, 0}, {0, 20}, {1, 25},   {2, 30},
                          {3, 40}, {4, 30}, {5, 40}, {100, 30}, {101, 40}};
    for (const Case& c : cases) EXPECT_EQ(gifts.GetPercent(c.index), c.step) << "gift index " << c.index;

    // With no loop the bar stops filling instead of failing once the first list is used up.
    gifts.percentGetLoop.clear();
    EXPECT_EQ(gifts.GetPercent(1), 25);
    // Index 2 is the first one past the two-entry list, where taking a remainder by the empty
    // loop's size would divide by zero.
    EXPECT_EQ(gifts.GetPercent(2), 0);
}

// These strings are what the saved skip list holds, so a change of format would leave the entries
// of existing profiles matching nothing.
TEST(GiftIds, PrefixAndBothNumbersWithoutSeparator) {
    EXPECT_EQ(GiftConstant::HeroID(0, 12), "h012");
    EXPECT_EQ(GiftConstant::PetID(3, 0), "p30");
    GiftActionHero hero;
    hero.SetIndexHero(0);
    hero.SetIndexSkin(7);
    EXPECT_EQ(hero.GetID(), "h07");
    EXPECT_TRUE(hero.CompareAction(0, 7));
    // The order of the arguments counts: main id first, then skin.
    EXPECT_FALSE(hero.CompareAction(7, 0));
    GiftActionUnlimitedHeart immune;
    EXPECT_EQ(immune.GetID(), "ulh");
    // The immunity counts as got even though nothing was handed out, yet it still belongs in the
    // working list, so being got cannot be the sole reason to drop a gift.
    EXPECT_TRUE(immune.IsGot());
    EXPECT_FALSE(immune.CompareAction(0, 0));
}

TEST(GiftAsset, ReadsBackWhatItWritesAndRefusesUnknownKinds) {
    GiftFinishLevel gifts;
    // Covers the three shapes an action can take: a kind with its own fields (pet 2, skin 1, hence
    // p21), null, and a kind without fields.
    const std::string text = R"({"data": [
        {"announce": "NEW PET", "sprBorder": "Icons/Pet/X", "action": {"type": "GiftActionPet", "indexPet": 2, "indexSkin": 1}},
        {"announce": "A", "sprBorder": "", "action": null},
        {"announce": "B", "sprBorder": "", "action": {"type": "GiftActionUnlimitedHeart"}}],
        "percentGet": [10], "percentGetLoop": [5], "indexAdd": 1})";
    std::string error;
    ASSERT_TRUE(engine::FromJson(text, gifts, &error, true)) << error;
    ASSERT_EQ(gifts.data.size(), 3u);
    EXPECT_EQ(gifts.data[0].action->GetID(), "p21");
    EXPECT_EQ(gifts.data[1].action, nullptr);
    EXPECT_EQ(gifts.data[2].action->GetID(), "ulh");

    GiftFinishLevel copy;
    // A second pass through text shows that the writer keeps the kind of each action and leaves a
    // null one null.
    ASSERT_TRUE(engine::FromJson(engine::ToJson(gifts), copy, &error, true)) << error;
    ASSERT_EQ(copy.data.size(), 3u);
    EXPECT_EQ(copy.data[0].action->GetID(), "p21");
    EXPECT_EQ(copy.data[1].action, nullptr);

    // The designers' tools.
    copy.RemoveNullAction();
    EXPECT_EQ(copy.data.size(), 2u);
    // The new entry lands at position 1, between p21 and ulh, matching the indexAdd that came
    // through the round trip. It has no action until a designer picks one.
    copy.InsertNew();
    ASSERT_EQ(copy.data.size(), 3u);
    EXPECT_EQ(copy.data[1].announce, "NEW SKIN");
    EXPECT_EQ(copy.data[1].action, nullptr);

    GiftFinishLevel bad;
    EXPECT_FALSE(
        engine::FromJson(R"({"data": [{"action": {"type": "GiftActionDragon"}}]})", bad, &error, true));
    EXPECT_NE(error.find("GiftActionDragon"), std::string::npos) << error;
}

TEST_F(GiftFixture, TheShippedListGivesCatalogueGiftSkinsAndOneImmunity) {
    GiftFinishLevel* gifts = Gifts().Gifts();
    ASSERT_NE(gifts, nullptr) << logs.Text();
    EXPECT_FALSE(gifts->percentGet.empty());
    EXPECT_FALSE(gifts->percentGetLoop.empty());
    std::set<std::string> ids;
    int immunity = 0;
    for (const auto& g : gifts->data) {
        ASSERT_NE(g.action, nullptr);
        // The skip list works by id, so two entries sharing one would be skipped together after a
        // single hand-out.
        EXPECT_TRUE(ids.insert(g.action->GetID()).second) << "twice: " << g.action->GetID();
        EXPECT_FALSE(g.sprBorder.empty());
        if (auto* h = dynamic_cast<GiftActionHero*>(g.action.get())) {
            const SkinInfo* skin = Gifts().Heroes()->GetSkinDataHero(h->IndexHero(), h->IndexSkin());
            ASSERT_NE(skin, nullptr) << h->GetID();
            EXPECT_TRUE(skin->IsGift()) << h->GetID();
            // The icon is stored both in the gift list and in the catalogue; changing it in one
            // place only fails here.
            EXPECT_EQ(g.sprBorder, skin->icon);
        } else if (auto* p = dynamic_cast<GiftActionPet*>(g.action.get())) {
            const SkinInfo* skin = Gifts().Pets()->GetSkinDataPet(p->IndexPet(), p->IndexSkin());
            ASSERT_NE(skin, nullptr) << p->GetID();
            EXPECT_TRUE(skin->IsGift()) << p->GetID();
            EXPECT_EQ(g.sprBorder, skin->icon);
        } else {
            // Anything that is neither hero nor pet lands here, so adding another kind of gift to
            // the list breaks the count of one below.
            ++immunity;
        }
    }
    EXPECT_EQ(immunity, 1);
    // A fresh profile owns nothing the list gives: the working list is the whole list.
    EXPECT_EQ(Gifts().NumberGift(), static_cast<int>(gifts->data.size()));
}

TEST_F(GiftFixture, BuyingTheAimedSkinMovesTheBarToTheNextGiftAndKeepsItsFill) {
    const std::vector<std::string> before = WorkingIds();
    ASSERT_GE(before.size(), 3u);
    SaverData::SetIndexGift(0);
    SaverData::SetPercentGift(40);

    // Relies on the shipped list starting with a hero skin; with another kind in front the cast
    // gives null and the test stops.
    auto* first = dynamic_cast<GiftActionHero*>(Gifts().GetGift()->action.get());
    ASSERT_NE(first, nullptr);
    SaverData::BuyHeroSkin(first->IndexHero(), first->IndexSkin());

    EXPECT_EQ(CurrentId(), before[1]);
    EXPECT_EQ(Gifts().NumberGift(), static_cast<int>(before.size()) - 1);
    EXPECT_EQ(SaverData::PercentGift(), 40);
    // The index chooses the step, not the place in the list. A purchase hands nothing out, so it
    // stays at 0 although the aimed gift has changed.
    EXPECT_EQ(SaverData::IndexGift(), 0);
    EXPECT_EQ(Gifts().GetIndexGift(first->IndexHero(), first->IndexSkin()), -1);

    // The next launch builds the same list from the saved skip list and the ownership.
    SaverData::SaveOnShutdown();
    SaverData::LoadAll();
    Gifts().ControlIDNewReward(false);
    EXPECT_EQ(WorkingIds(), std::vector<std::string>(before.begin() + 1, before.end()));
}

TEST_F(GiftFixture, AnEmptiedListComesBackWithoutOwnedSkinsAndWithTheImmunity) {
    // Every gift handed out but none claimed: all ids skipped, nothing owned.
    for (const auto& g : Gifts().Gifts()->data) SaverData::AddNewIDRewardSkip(g.action->GetID());
    Gifts().UpdateDataGift();
    // Must be read before CurrentId: UpdateDataGift leaves the list empty, and it is the GetGift
    // inside CurrentId that refills it.
    EXPECT_EQ(Gifts().NumberGift(), 0);
    EXPECT_EQ(CurrentId(), Gifts().Gifts()->data.front().action->GetID())
        << "rebuilt with a cleared skip list";
    EXPECT_EQ(Gifts().NumberGift(), static_cast<int>(Gifts().Gifts()->data.size()));

    // With every skin owned only the immunity stays, and comes again after it was handed out.
    OwnEverything();
    EXPECT_EQ(WorkingIds(), std::vector<std::string>{"ulh"});
    // Skipping the last entry empties the list again. The refill clears the skips but not the
    // ownership, so the immunity returns and the skins stay out.
    SaverData::AddNewIDRewardSkip("ulh");
    Gifts().UpdateDataGift();
    EXPECT_EQ(CurrentId(), "ulh");
    EXPECT_EQ(Gifts().NumberGift(), 1);
}

TEST_F(GiftFixture, TheImmunityGiftShowsItsPopupEvenWhenPopupsAreSkipped) {
    GiftActionUnlimitedHeart immune;
    // The argument asks for the popup to be skipped; the immunity ignores it, the pet below obeys
    // it.
    immune.MakeAction(true);
    run.Step(0.1f);
    EXPECT_NE(ShownPanel<ImmuneLifePopup>(), nullptr);

    // Skins announce only when asked to.
    GiftActionPet pet;
    pet.SetIndexPet(1);
    pet.MakeAction(true);
    run.Step(0.1f);
    EXPECT_EQ(ShownPanel<AnnouncePopup>(), nullptr);
    pet.MakeAction(false);
    run.Step(0.1f);
    auto* popup = ShownPanel<AnnouncePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->IdMain(), 1);
    EXPECT_FALSE(popup->IsHero());
}

// GetReward does the whole hand-over: ownership, the skip entry and the popup, which is there
// without a step of the run. The follow-up waits for the popup to be hidden and then runs within
// the Hide call.
TEST_F(GiftFixture, GetRewardBuysTheHeroSkinAndAnnouncesItWithTheFollowUp) {
    GiftActionHero hero;
    hero.SetIndexHero(0);
    hero.SetIndexSkin(5);
    bool followed = false;
    hero.GetReward([&] { followed = true; });
    EXPECT_TRUE(hero.IsGot());
    const auto& skip = SaverData::GiftSkipID();
    EXPECT_NE(std::find(skip.begin(), skip.end(), "h05"), skip.end());
    auto* popup = ShownPanel<AnnouncePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsHero());
    EXPECT_EQ(popup->IdSkin(), 5);
    UIManagerSystem::Instance()->Hide<AnnouncePopup>();
    EXPECT_TRUE(followed);
}

// ---- the bar widget on the result screen ----------------------------------------------------

struct GiftBarTest : GiftFixture {
    ItemGiftPercent* bar = nullptr;
    engine::GameObject* finish = nullptr;
    engine::GameObject* slider = nullptr;

    // The base has already reset the dispatcher, so the widget made here listens on the one that
    // FirstTimeWin sends through.
    GiftBarTest() {
        const std::string text = R"({"name": "GiftBar", "components": [{"type": "ItemGiftPercent",
            "announceFinish": "Finish", "slider": "Slider"}],
            "children": [{"name": "Finish"}, {"name": "Slider"}]})";
        engine::OwnedTemplate stored = run->Templates().Parse(text, "gift bar");
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_NE(stored, nullptr) << logs.Text();
        engine::GameObject* copy = run->Instantiate(*stored);
        bar = copy->GetComponent<ItemGiftPercent>();
        finish = &copy->GetTransform().Find("Finish")->Owner();
        slider = &copy->GetTransform().Find("Slider")->Owner();
    }

    // What the level manager does on a first-time win: fill by the step, capped, and tell.
    static void FirstTimeWin() {
        const float step = static_cast<float>(LevelGifts::Instance()->GetPercent(SaverData::IndexGift()));
        const float now = std::min(SaverData::PercentGift() + step, 100.0f);
        SaverData::SetPercentGift(now);
        // The start is counted back from the capped value: with 90 saved and a step of 20, now is
        // 100 and the change runs from 80, not 90. The full step is thus shown even when part of
        // it is lost to the cap.
        Morvo::EventDispatcher::Instance()->Dispatch(EventKey::PercentGiftChange{now - step, now, false});
    }
};

TEST_F(GiftBarTest, AFullBarAnimatesFromTheChangeHandsOutAndStartsTheNextGiftAtZero) {
    const std::vector<std::string> ids = WorkingIds();
    SaverData::SetIndexGift(0);  // step 20 in the shipped list
    ASSERT_EQ(Gifts().GetPercent(0), 20);
    SaverData::SetPercentGift(90);
    FirstTimeWin();
    EXPECT_EQ(SaverData::PercentGift(), 100) << "capped";
    EXPECT_EQ(bar->GiftData().From, 80);
    EXPECT_EQ(bar->GiftData().To, 100);

    // UpdateReward only puts the bar at the start of the change; UpdateData starts the animation.
    bar->UpdateReward();  // the result screen opens
    EXPECT_EQ(bar->GetView().percent, "80");
    EXPECT_EQ(bar->GetView().slider, 80);
    EXPECT_EQ(bar->GetView().announce, "NEW SKIN");

    bar->UpdateData();
    EXPECT_TRUE(UIManagerSystem::IsLock()) << "the player waits for the hand-out";
    // Part way through the animation: the slider has moved, but the hand-out has to wait for the
    // end.
    run.Step(0.25f);
    EXPECT_GT(bar->GetView().slider, 80);
    EXPECT_LT(bar->GetView().slider, 100);
    EXPECT_EQ(SaverData::IndexGift(), 0);
    // At 0.55 s in total the animation is over and the gift handed out, while the widget's switch
    // to the next gift is still to come.
    run.Step(0.3f);

    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_EQ(SaverData::IndexGift(), 1);
    EXPECT_EQ(SaverData::PercentGift(), 0) << "the surplus is dropped";
    EXPECT_EQ(SaverData::GiftHaveNotGot(), std::vector<int>{0});
    const auto& skip = SaverData::GiftSkipID();
    EXPECT_NE(std::find(skip.begin(), skip.end(), ids[0]), skip.end());
    EXPECT_NE(ShownPanel<AnnouncePopup>(), nullptr);
    EXPECT_EQ(CurrentId(), ids[1]);

    run.Step(0.25f);  // the next gift shows 0.2 s later
    EXPECT_EQ(bar->GetView().percent, "0");
    EXPECT_EQ(bar->GetView().slider, 0);
    EXPECT_NE(bar->GetView().announce, "");
}

// Here 20 + 25 = 45 stays below 100, so there is no hand-out to wait for and the lock is not
// taken.
TEST_F(GiftBarTest, APartFillOnlyAnimatesAndARepeatOrAnEmptyChangeOnlyUnlocks) {
    SaverData::SetIndexGift(1);  // step 25
    SaverData::SetPercentGift(20);
    FirstTimeWin();
    bar->UpdateReward();
    EXPECT_EQ(bar->GetView().percent, "20");
    bar->UpdateData();
    EXPECT_FALSE(UIManagerSystem::IsLock());
    // Locked by hand so that the release can be seen. A second UpdateData during the animation
    // must free the screen without starting the change again.
    UIManagerSystem::SetIsLock(true);
    bar->UpdateData();  // while animating
    EXPECT_FALSE(UIManagerSystem::IsLock());
    run.Step(0.6f);
    EXPECT_EQ(bar->GetView().percent, "45");
    EXPECT_EQ(SaverData::IndexGift(), 1);
    EXPECT_TRUE(SaverData::GiftHaveNotGot().empty());

    // Shown already: reopening reads the saved fill.
    bar->UpdateReward();
    EXPECT_EQ(bar->GetView().percent, "45");

    // A change from 0 to 0 has nothing to animate, but UpdateData still has to release the lock.
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::PercentGiftChange{0, 0, false});
    UIManagerSystem::SetIsLock(true);
    bar->UpdateData();
    EXPECT_FALSE(UIManagerSystem::IsLock());
    run.Step(0.6f);
    EXPECT_EQ(SaverData::IndexGift(), 1);
}

TEST_F(GiftBarTest, TheSecondGiftLateInTheGameMovesTheSkinLevel) {
    SaverData::SetIndexGift(1);
    SaverData::SetLevelUnlocked(20);
    // 95 + 25 is capped at 100, so the hand-out runs. It does so without a preceding UpdateReward,
    // which only prepares the display.
    SaverData::SetPercentGift(95);
    FirstTimeWin();
    bar->UpdateData();
    run.Step(0.6f);
    EXPECT_EQ(SaverData::LevelGetSkin(), 24);
    EXPECT_EQ(SaverData::IndexGift(), 2);
}

TEST_F(GiftBarTest, WithNoGiftLeftTheBarShowsTheFinishText) {
    EXPECT_TRUE(slider->ActiveSelf());
    // Nothing left: every gift skipped and not rebuilt.
    for (const auto& g : Gifts().Gifts()->data) SaverData::AddNewIDRewardSkip(g.action->GetID());
    // Leaves the list empty. Calling CurrentId at this point would refill it and the finish text
    // would not be reached.
    Gifts().UpdateDataGift();
    UIManagerSystem::SetIsLock(true);
    bar->UpdateReward();
    // With no gift there is no animation or hand-out to release the lock later, so UpdateReward
    // does it at once.
    EXPECT_FALSE(UIManagerSystem::IsLock());
    EXPECT_TRUE(bar->GetView().announceFinishShown);
    EXPECT_FALSE(bar->GetView().sliderShown);
    EXPECT_EQ(bar->GetView().announce, "");
    // The view's flags and the scene objects are checked separately, as the objects are wired to
    // the widget by name in the template.
    EXPECT_TRUE(finish->ActiveSelf());
    EXPECT_FALSE(slider->ActiveSelf());
}

}  // namespace
