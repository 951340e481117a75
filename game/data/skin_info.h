#pragma once
// One skin of a hero or a pet in the designers' catalogue: what the shop shows and sells.
#include <string>

#include "engine/math.h"
#include "engine/serialize.h"

class SkinInfo {
public:
    int id = -1;
    int indexShow = 0;         // sort key of the shop card
    std::string name;          // localisation term
    std::string spineKey;      // skin name inside the skeleton data
    std::string icon;          // picture key (home screen)
    int cost = 0;              // coins
    std::string effectInGame;  // template path of a particle effect on the wearer; empty for none
    std::string emotion;       // picture key of a pet's expression
    engine::Color colorBG = engine::Color::White();
    engine::Color colorGlory = engine::Color::White();
    bool isLock = false;  // cannot be bought with coins
    bool isGift = false;  // comes from the gift bar or a rewarded video, never sold

    const engine::Color& ColorBg() const { return colorBG; }
    const engine::Color& ColorGlory() const { return colorGlory; }
    bool IsLock() const { return isLock; }
    bool IsGift() const { return isGift; }

    void Fields(engine::Archive& a) {
        a.Field("id", id);
        a.Field("indexShow", indexShow);
        a.Field("name", name);
        a.Field("spineKey", spineKey);
        a.Field("icon", icon);
        a.Field("cost", cost);
        a.Field("effectInGame", effectInGame);
        a.Field("emotion", emotion);
        a.Field("colorBG", colorBG);
        a.Field("colorGlory", colorGlory);
        a.Field("isLock", isLock);
        a.Field("isGift", isGift);
    }
};
