/*
 * Finds an owned hero by id and passes skin queries and changes on to its record. When the hero is
 * not owned, the skin methods log one shared message and return -1 or false, so a false can mean a
 * missing hero as well as the record's own answer.
 */
#include "data/heroes_soft_data.h"

#include "core/logs.h"

namespace {
constexpr const char* kNotOwned = "Hero Not Owned";
}

HeroSoftDataInfo* HeroesSoftData::GetHero(int idHero) {
    for (auto& h : hr)
        if (h.ID() == idHero) return &h;
    return nullptr;
}

const HeroSoftDataInfo* HeroesSoftData::GetHero(int idHero) const {
    // The cast lets both overloads share one search, which itself changes nothing.
    return const_cast<HeroesSoftData*>(this)->GetHero(idHero);
}

int HeroesSoftData::GetCurrentSkinHero(int idHero) const {
    if (const auto* h = GetHero(idHero)) return h->CurrentSkin();
    Logs::LogError(kNotOwned);
    return -1;
}

bool HeroesSoftData::SkinOwned(int idHero, int idSkin) const {
    if (const auto* h = GetHero(idHero)) return h->SkinOwned(idSkin);
    Logs::LogError(kNotOwned);
    return false;
}

bool HeroesSoftData::BuySkin(int idHero, int idSkin) {
    if (auto* h = GetHero(idHero)) return h->BuySkin(idSkin);
    Logs::LogError(kNotOwned);
    return false;
}

bool HeroesSoftData::SetCurrentSkin(int idHero, int idSkin) {
    if (auto* h = GetHero(idHero)) return h->SetCurrentSkin(idSkin);
    Logs::LogError(kNotOwned);
    return false;
}
