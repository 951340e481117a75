/*
 * Turns a reward into its popup, its ownership test and its id. Make picks the kind by name, and
 * callers then work through the base class: GetID for the skip list, MakeAction for the hand-over.
 * Saved data answers whether a skin is owned, and of these methods only GetReward buys one.
 */
#include "level/gift_action.h"

#include <optional>
#include <tuple>

#include "core/screen_flow.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "services/tracking.h"

std::string GiftConstant::HeroID(int id, int skin) {
    return Hero + std::to_string(id) + std::to_string(skin);
}

std::string GiftConstant::PetID(int id, int skin) {
    return Pet + std::to_string(id) + std::to_string(skin);
}

std::shared_ptr<ActionGiftLevel> ActionGiftLevel::Make(std::string_view kind) {
    if (kind == GiftActionHero::kKind) return std::make_shared<GiftActionHero>();
    if (kind == GiftActionPet::kKind) return std::make_shared<GiftActionPet>();
    if (kind == GiftActionUnlimitedHeart::kKind) return std::make_shared<GiftActionUnlimitedHeart>();
    return nullptr;
}

// Buys nothing itself, unlike GetReward; with ignorePopup set it does nothing at all.
void GiftActionHero::MakeAction(bool ignorePopup) {
    if (ignorePopup) return;
    ScreenFlow::ShowAnnounceGift({indexHero, indexSkin, true}, nullptr);
}

bool GiftActionHero::IsGot() const {
    return SaverData::SkinHeroOwned(indexHero, indexSkin);
}

// Buying comes before the popup, so the purchase has been made by the time action runs.
void GiftActionHero::GetReward(std::function<void()> action) {
    SaverData::BuyHeroSkin(indexHero, indexSkin);
    ScreenFlow::ShowAnnounceGift({indexHero, indexSkin, true}, std::move(action));
}

// ignorePopup leaves out the tracking event as well as the popup.
void GiftActionPet::MakeAction(bool ignorePopup) {
    if (ignorePopup) return;
    ScreenFlow::ShowAnnounceGift({indexPet, indexSkin, false}, nullptr);
    Tracking::UnlockContent(SaverData::LevelUnlocked(),
                            engine::Format("{0}_{1}", ContentUnlockName::Pet, indexPet));
}

bool GiftActionPet::IsGot() const {
    return SaverData::SkinPetOwned(indexPet, indexSkin);
}

void GiftActionUnlimitedHeart::MakeAction(bool) {
    ScreenFlow::ShowImmune(false);
    Tracking::UnlockContent(SaverData::LevelUnlocked(), ContentUnlockName::ImmuneHeart);
}
