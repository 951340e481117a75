#pragma once
// The heroes the player owns, inside the saved profile.
#include <vector>

#include "data/soft_data_info.h"
#include "engine/serialize.h"

class HeroesSoftData {
public:
    // A fresh profile owns hero 0 with skin 0, worn.
    HeroesSoftData() : hr{HeroSoftDataInfo(0, 0)} {}

    int CurrentHeroSelect() const { return ch; }
    int CurrentSkinHeroSelect() const { return GetCurrentSkinHero(ch); }

    // nullptr when the hero is not owned. Valid until the profile is read again.
    HeroSoftDataInfo* GetHero(int idHero);
    const HeroSoftDataInfo* GetHero(int idHero) const;
    // −1 when the hero is not owned.
    int GetCurrentSkinHero(int idHero) const;
    bool SkinOwned(int idHero, int idSkin) const;
    bool BuySkin(int idHero, int idSkin);
    // Leaves the current hero as it is.
    bool SetCurrentSkin(int idHero, int idSkin);

    const std::vector<HeroSoftDataInfo>& Heroes() const { return hr; }

    void Fields(engine::Archive& a) {
        a.Field("ch", ch);
        a.Field("hr", hr);
    }

private:
    int ch = 0;
    std::vector<HeroSoftDataInfo> hr;
};
