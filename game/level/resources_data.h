#pragma once
// The registry of level templates and data assets. Levels are read in blocks of five, the block
// around the last level asked for, so moving through a group of five touches the disk once.
#include <array>
#include <string>

#include "core/singleton_free.h"
#include "data/heroes_hard_data.h"
#include "data/pets_hard_data.h"
#include "engine/object.h"
#include "engine/serialize.h"
#include "level/gift_finish_level.h"
#include "level/level_data.h"

class ResourcesData : public SingletonFreeAlive<ResourcesData> {
    ENGINE_COMPONENT(ResourcesData)
public:
    static constexpr const char* path = "Levels/";
    static constexpr int BlockSize = 5;

    void Fields(engine::Archive& a) override;

    // "Levels/Lv_001" for index 0: files are numbered from 1, at least three digits.
    static std::string LevelPath(int index);

    // The template of a level (never placed itself), or nullptr when it is missing.
    LevelData* GetLevel(int index);
    // The five templates of the group of five holding `around`; missing ones are nullptr.
    std::array<LevelData*, BlockSize> GetProcess(int around);

    int MaxLevel() const { return maxLevel; }
    void SetMaxLevel(int v) { maxLevel = v; }
    // The cached block [From, To).
    int From() const { return from; }
    int To() const { return to; }

    // The data assets and the gift operations live with the gift bookkeeping; these reach them.
    const HeroesHardData* Heroes();
    const ListPetsHardData* Pets();
    GiftFinishLevel* Gifts();
    int NumberGift();
    const GiftFollowLevel* GetGift();  // nullptr when no gift is left
    int GetPercent(int indexGift);
    int GetIndexGift(int idMain, int idSkin);
    void ControlIDNewReward(bool isClear);

private:
    void LoadBlock(int index);

    int maxLevel = 500;
    int from = -1;
    int to = -1;
    std::array<engine::Ref<LevelData>, BlockSize> cacheLevelLoaded;
};
