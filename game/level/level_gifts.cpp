/*
 * Loads the gift asset and the two skin catalogues on demand and keeps the working list of gifts
 * in step with the saved skip ids. Each of the three getters runs FollowAssetsRoot first, so a
 * changed assets folder drops all three before one is read. A rebuild goes through
 * ControlIDNewReward, which GetGift starts when the list is empty.
 */
#include "level/level_gifts.h"

#include "core/game_state.h"
#include "data/saver_data.h"
#include "engine/runtime.h"

void LevelGifts::Initialize() {
    // The callback captures nothing and asks Exists() first, so a skip list change without a live
    // instance does nothing.
    SaverData::OnGiftSkipChanged() = [] {
        if (Exists()) Instance()->UpdateDataGift();
    };
}

void LevelGifts::OnDispose() {
    SaverData::OnGiftSkipChanged() = nullptr;
}

void LevelGifts::FollowAssetsRoot() {
    engine::Runtime* run = GameState::Run();
    const std::string root = run ? run->Options().assetsRoot : std::string();
    if (root == assetsRoot) return;
    assetsRoot = root;
    // Pointers handed out earlier by Gifts(), Heroes() and Pets() are dead after this.
    gift.reset();
    heroesData.reset();
    petsData.reset();
}

GiftFinishLevel* LevelGifts::Gifts() {
    FollowAssetsRoot();
    // A failed load leaves the pointer empty, so the next call tries again.
    if (!gift) gift = GiftFinishLevel::Load();
    return gift.get();
}

const HeroesHardData* LevelGifts::Heroes() {
    FollowAssetsRoot();
    if (!heroesData) heroesData = HeroesHardData::Load();
    return heroesData.get();
}

const ListPetsHardData* LevelGifts::Pets() {
    FollowAssetsRoot();
    if (!petsData) petsData = ListPetsHardData::Load();
    return petsData.get();
}

int LevelGifts::NumberGift() {
    GiftFinishLevel* g = Gifts();
    return g ? g->NumberGift() : 0;
}

const GiftFollowLevel* LevelGifts::GetGift() {
    GiftFinishLevel* g = Gifts();
    if (!g) return nullptr;
    // Rebuilds once only; a list that is still empty gives nullptr instead of looping.
    if (g->Data().empty()) ReUpdateIDReward();
    return g->Data().empty() ? nullptr : &g->Data().front();
}

int LevelGifts::GetPercent(int indexGift) {
    GiftFinishLevel* g = Gifts();
    return g ? g->GetPercent(indexGift) : 0;
}

int LevelGifts::GetIndexGift(int idMain, int idSkin) {
    GiftFinishLevel* g = Gifts();
    if (!g) return -1;
    const auto& list = g->Data();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].action && list[i].action->CompareAction(idMain, idSkin)) return static_cast<int>(i);
    return -1;
}

// The order matters: the owned skins must be among the skip ids before UpdateDataGift filters the
// reloaded list by them.
void LevelGifts::ControlIDNewReward(bool isClear) {
    ReloadGift();
    UpdateIDGift(isClear);
    UpdateDataGift();
}

void LevelGifts::ReloadGift() {
    if (GiftFinishLevel* g = Gifts()) g->Reload();
}

void LevelGifts::UpdateIDGift(bool isClear) {
    auto& skip = SaverData::GiftSkipID();
    if (isClear) skip.clear();
    if (const HeroesHardData* heroes = Heroes())
        for (const auto& hero : heroes->Heroes)
            for (const auto& skin : hero.skins)
                if (SaverData::SkinHeroOwned(hero.id, skin.id))
                    SaverData::AddNewIDRewardSkip(GiftConstant::HeroID(hero.id, skin.id));
    if (const ListPetsHardData* pets = Pets())
        for (const auto& pet : pets->Pets)
            for (const auto& skin : pet.skins)
                if (SaverData::SkinPetOwned(pet.id, skin.id))
                    SaverData::AddNewIDRewardSkip(GiftConstant::PetID(pet.id, skin.id));
}

void LevelGifts::UpdateDataGift() {
    if (GiftFinishLevel* g = Gifts()) g->UpdateData();
}

void LevelGifts::ReUpdateIDReward() {
    SaverData::GiftSkipID().clear();
    ControlIDNewReward(true);
}
