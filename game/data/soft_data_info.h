#pragma once
// One owned hero or pet: the skins bought and the one worn. Ownership is only ever this list;
// prices and flags in the catalogue never decide it.
#include <vector>

#include "engine/serialize.h"

class SoftDataInfo {
public:
    SoftDataInfo() = default;
    // Comes with its first skin, worn.
    SoftDataInfo(int idMain, int idSkin) : id(idMain), cs(idSkin), lss{idSkin} {}

    int ID() const { return id; }
    int CurrentSkin() const { return cs; }
    const std::vector<int>& listSkins() const { return lss; }

    bool SkinOwned(int idSkin) const;
    // False when already owned.
    bool BuySkin(int idSkin);
    // False when not owned; the worn skin is then kept.
    bool SetCurrentSkin(int idSkin);

    void Fields(engine::Archive& a) {
        a.Field("id", id);
        a.Field("cs", cs);
        a.Field("lss", lss);
    }

private:
    int id = 0;
    int cs = 0;
    std::vector<int> lss;
};

class HeroSoftDataInfo : public SoftDataInfo {
public:
    using SoftDataInfo::SoftDataInfo;
};

class PetSoftData : public SoftDataInfo {
public:
    using SoftDataInfo::SoftDataInfo;
};
