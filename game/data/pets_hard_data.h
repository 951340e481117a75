#pragma once
// The designers' pet catalogue, the data asset "HardData/PetsData".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/skin_info.h"
#include "engine/serialize.h"

class PetHardData {
public:
    int id = -1;
    std::string name;          // localisation term
    std::string skeletonData;  // asset path of the skeleton
    std::string egg;           // asset path of the egg form's skeleton
    std::string idle;
    std::string fly;
    std::string transformAnim;
    std::string descriptionPet;  // localisation term; "\n" written as backslash and n
    float scaleWhenTransform = 1;
    std::vector<SkinInfo> skins;

    // The first skin with that id, or nullptr.
    const SkinInfo* GetSkinData(int idSkin) const;

    void Fields(engine::Archive& a) {
        a.Field("id", id);
        a.Field("name", name);
        a.Field("skeletonData", skeletonData);
        a.Field("egg", egg);
        a.Field("idle", idle);
        a.Field("fly", fly);
        a.Field("transformAnim", transformAnim);
        a.Field("descriptionPet", descriptionPet);
        a.Field("scaleWhenTransform", scaleWhenTransform);
        a.Field("skins", skins);
    }
};

class ListPetsHardData {
public:
    static constexpr const char* Path = "HardData/PetsData";

    std::vector<PetHardData> Pets;

    // Reads the asset; nullptr (and a log line) when it is missing or malformed.
    static std::unique_ptr<ListPetsHardData> Load(std::string_view path = Path);

    int NumberPet() const { return static_cast<int>(Pets.size()); }
    const PetHardData* GetPetDataIndex(int index) const;
    const PetHardData* GetPetDataID(int id) const;
    const SkinInfo* GetSkinDataPet(int idPet, int idSkin) const;

    void Fields(engine::Archive& a) { a.Field("Pets", Pets); }
};
