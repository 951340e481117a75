#pragma once
// The designers' hero catalogue, the data asset "HardData/HeroesData".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/skin_info.h"
#include "engine/serialize.h"

class HeroHardDataInfo {
public:
    int id = -1;
    std::string name;  // localisation term
    int cost = 0;
    std::string skeletonData;  // asset path of the skeleton ("Spine/Hero/Hero")
    std::string baseAnim;      // standing animation
    std::string animWin;
    std::vector<SkinInfo> skins;

    const std::string& BaseAnim() const { return baseAnim; }
    const std::string& AnimWin() const { return animWin; }
    // The first skin with that id, or nullptr.
    const SkinInfo* GetSkinData(int idSkin) const;

    void Fields(engine::Archive& a) {
        a.Field("id", id);
        a.Field("name", name);
        a.Field("cost", cost);
        a.Field("skeletonData", skeletonData);
        a.Field("baseAnim", baseAnim);
        a.Field("animWin", animWin);
        a.Field("skins", skins);
    }
};

class HeroesHardData {
public:
    static constexpr const char* Path = "HardData/HeroesData";

    std::vector<HeroHardDataInfo> Heroes;

    // Reads the asset; nullptr (and a log line) when it is missing or malformed.
    static std::unique_ptr<HeroesHardData> Load(std::string_view path = Path);

    int NumberHero() const { return static_cast<int>(Heroes.size()); }
    // By position; nullptr out of range.
    const HeroHardDataInfo* GetHeroDataIndex(int index) const;
    // Ids need not be positions: the first hero with that id, or nullptr.
    const HeroHardDataInfo* GetHeroDataID(int id) const;
    const SkinInfo* GetSkinDataHero(int idHero, int idSkin) const;

    // Designers' tool: drops the first hero's skins that name no skeleton skin.
    void RemoveSkin();

    void Fields(engine::Archive& a) { a.Field("Heroes", Heroes); }
};
