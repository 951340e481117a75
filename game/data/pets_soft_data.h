#pragma once
// The pets the player owns, inside the saved profile. Buying any skin of a pet brings the pet.
#include <vector>

#include "data/soft_data_info.h"
#include "engine/serialize.h"

class ListPetSoftData {
public:
    // −1: no pet follows the hero.
    int CurrentPetSelect() const { return cp; }
    int CurrentSkinPetSelect() const { return GetCurrentSkinPet(cp); }

    // nullptr when the pet is not owned. Valid until the profile is read again.
    PetSoftData* GetPet(int idPet);
    const PetSoftData* GetPet(int idPet) const;
    // −1 when the pet is not owned.
    int GetCurrentSkinPet(int idPet) const;
    bool SkinOwned(int idPet, int idSkin) const;
    // A pet not yet owned comes with skin 0, worn, before the skin is bought.
    bool BuySkin(int idPet, int idSkin);
    // An owned pet becomes current even when the skin is not owned.
    bool SetCurrentSkin(int idPet, int idSkin);

    const std::vector<PetSoftData>& Pets() const { return hr; }

    void Fields(engine::Archive& a) {
        a.Field("cp", cp);
        a.Field("hr", hr);
    }

private:
    int cp = -1;
    std::vector<PetSoftData> hr;
};
