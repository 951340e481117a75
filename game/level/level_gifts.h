#pragma once
// The gift bar's bookkeeping over the gift asset: which gift comes next, the step toward it,
// and the working list kept free of rewards the player owns or was already handed.
//
// The level registry's gift operations are these; the asset and the two catalogues are loaded
// from the run's assets on first use. Every change to the saved skip list (a skin bought
// anywhere) drops the skipped gift from the working list at once.
#include <memory>
#include <string>

#include "core/morvo_singleton.h"
#include "data/heroes_hard_data.h"
#include "data/pets_hard_data.h"
#include "level/gift_finish_level.h"

class LevelGifts : public Morvo::Singleton<LevelGifts> {
public:
    // The asset; nullptr when it cannot be read (logged once per load attempt).
    GiftFinishLevel* Gifts();
    const HeroesHardData* Heroes();
    const ListPetsHardData* Pets();

    int NumberGift();
    // The gift the bar aims at: the first of the working list, rebuilt with a cleared skip list
    // when it ran empty; nullptr when even that leaves nothing. Valid until the list changes.
    const GiftFollowLevel* GetGift();
    int GetPercent(int indexGift);
    // Position in the working list of the gift giving that hero or pet skin; −1 if none.
    int GetIndexGift(int idMain, int idSkin);

    // The boot's rebuild: the whole list, the skip list brought up to date with what the
    // player owns (cleared first when isClear), and the skipped gifts dropped.
    void ControlIDNewReward(bool isClear);
    void ReloadGift();
    void UpdateIDGift(bool isClear);
    void UpdateDataGift();
    void ReUpdateIDReward();

    void Initialize() override;
    void OnDispose() override;

private:
    // Loaded assets belong to one assets folder; a run from another one loads them afresh.
    void FollowAssetsRoot();

    std::string assetsRoot;
    std::unique_ptr<GiftFinishLevel> gift;
    std::unique_ptr<HeroesHardData> heroesData;
    std::unique_ptr<ListPetsHardData> petsData;
};
