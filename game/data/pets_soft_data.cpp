/*
 * Keeps the owned pets in a list searched by id, where lookups have an answer ready for a missing
 * pet and buying a skin adds the pet first.
 */
#include "data/pets_soft_data.h"

#include "core/logs.h"

PetSoftData* ListPetSoftData::GetPet(int idPet) {
    for (auto& p : hr)
        if (p.ID() == idPet) return &p;
    return nullptr;
}

const PetSoftData* ListPetSoftData::GetPet(int idPet) const {
    // Dropping const changes nothing here, since the other overload only searches.
    return const_cast<ListPetSoftData*>(this)->GetPet(idPet);
}

int ListPetSoftData::GetCurrentSkinPet(int idPet) const {
    const auto* p = GetPet(idPet);
    return p ? p->CurrentSkin() : -1;
}

bool ListPetSoftData::SkinOwned(int idPet, int idSkin) const {
    const auto* p = GetPet(idPet);
    return p && p->SkinOwned(idSkin);
}

bool ListPetSoftData::BuySkin(int idPet, int idSkin) {
    PetSoftData* p = GetPet(idPet);
    if (!p) {
        hr.emplace_back(idPet, 0);
        // Growing the vector can move its entries, so the pointer is taken after the insert.
        p = &hr.back();
    }
    return p->BuySkin(idSkin);
}

bool ListPetSoftData::SetCurrentSkin(int idPet, int idSkin) {
    PetSoftData* p = GetPet(idPet);
    if (!p) {
        Logs::LogError("Pet Not Owned");
        return false;
    }
    cp = idPet;
    return p->SetCurrentSkin(idSkin);
}
