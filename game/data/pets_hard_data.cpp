/*
 * Loads the pet catalogue from its JSON asset and finds pets and their skins by position or id.
 * Results point into the loaded catalogue, so it must outlive them, and nullptr means nothing
 * matched.
 */
#include "data/pets_hard_data.h"

#include "core/game_state.h"
#include "core/logs.h"
#include "engine/json.h"
#include "engine/runtime.h"
#include "engine/templates.h"

const SkinInfo* PetHardData::GetSkinData(int idSkin) const {
    for (const auto& s : skins)
        if (s.id == idSkin) return &s;
    return nullptr;
}

std::unique_ptr<ListPetsHardData> ListPetsHardData::Load(std::string_view path) {
    auto text = GameState::Run()->Templates().ReadText(path);
    if (!text) return nullptr;
    auto data = std::make_unique<ListPetsHardData>();
    std::string error;
    // The last argument makes the reading strict: a member name that is not recognised rejects the
    // whole asset.
    if (!engine::FromJson(*text, *data, &error, true)) {
        Logs::LogErrorFormat("[ListPetsHardData] {0}: {1}", path, error);
        return nullptr;
    }
    return data;
}

const PetHardData* ListPetsHardData::GetPetDataIndex(int index) const {
    // With two pets, only 0 and 1 pass.
    if (index < 0 || index >= NumberPet()) return nullptr;
    return &Pets[static_cast<size_t>(index)];
}

const PetHardData* ListPetsHardData::GetPetDataID(int id) const {
    // Should two pets share an id, the earlier one in the list is returned.
    for (const auto& p : Pets)
        if (p.id == id) return &p;
    return nullptr;
}

const SkinInfo* ListPetsHardData::GetSkinDataPet(int idPet, int idSkin) const {
    const PetHardData* pet = GetPetDataID(idPet);
    return pet ? pet->GetSkinData(idSkin) : nullptr;
}
