/*
 * Serves level templates from a cache that holds one block at a time, and passes hero, pet and
 * gift requests on to LevelGifts. GetLevel replaces the block when the index lies outside it, and
 * LoadBlock fills only the slots whose template loads and passes the rules. An empty slot is not
 * tried again until its block is loaded anew.
 */
#include "level/resources_data.h"

#include <cstdio>

#include "core/logs.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "level/level_gifts.h"
#include "level/level_rules.h"

void ResourcesData::Fields(engine::Archive& a) {
    // The block range and the cache are working state and stay out of the archive.
    a.Field("maxLevel", maxLevel);
}

std::string ResourcesData::LevelPath(int index) {
    char number[16];
    // The width pads but does not cut: index 41 gives 042, index 999 gives 1000.
    std::snprintf(number, sizeof number, "%03d", index + 1);
    return std::string(path) + "Lv_" + number;
}

LevelData* ResourcesData::GetLevel(int index) {
    if (index < 0) {
        Logs::LogErrorFormat("[ResourcesData] No level at index {0}", index);
        return nullptr;
    }
    // With both bounds at -1 at first, the first valid request lands here too.
    if (index < from || index >= to) LoadBlock(index);
    return cacheLevelLoaded[index % BlockSize].Get();
}

void ResourcesData::LoadBlock(int index) {
    engine::TemplateStore& store = GetGameObject().GetRuntime().Templates();
    // Only the current block stays in memory; the level on screen is a copy and stays too.
    for (int i = from; i >= 0 && i < to; ++i) store.Unload(LevelPath(i));
    // Index 7 gives the block from 5 up to 10. The old range must already have been unloaded,
    // since these lines overwrite it.
    from = index - index % BlockSize;
    to = from + BlockSize;
    cacheLevelLoaded = {};
    for (int i = from; i < to; ++i) {
        // A missing or malformed file is logged by the store and leaves its slot empty.
        const std::string levelPath = LevelPath(i);
        engine::GameObject* stored = store.Load(levelPath);
        if (!stored) continue;
        // A level the checker would refuse is never placed: whatever reaches the solver has
        // passed the same rules as `pinfall check-levels`.
        const std::vector<LevelFault> faults = CheckLevelRules(
            *stored, levelPath + ".json", levelPath.substr(levelPath.rfind('/') + 1), LevelRules::Playable);
        if (!faults.empty()) {
            for (const LevelFault& f : faults) Logs::LogError("[ResourcesData] " + f.Line());
            // The slot was cleared above and stays null, so callers see a refused level as a
            // missing one.
            store.Unload(levelPath);
            continue;
        }
        cacheLevelLoaded[i % BlockSize] = stored->GetComponent<LevelData>();
    }
}

std::array<LevelData*, ResourcesData::BlockSize> ResourcesData::GetProcess(int around) {
    std::array<LevelData*, BlockSize> out{};
    // Integer division finds the group: 7 / 5 is 1, so it starts at 5. The first GetLevel loads
    // the block if needed and the other four read the cache.
    const int first = BlockSize * (around / BlockSize);
    for (int i = 0; i < BlockSize; ++i) out[i] = GetLevel(first + i);
    return out;
}

const HeroesHardData* ResourcesData::Heroes() {
    return LevelGifts::Instance()->Heroes();
}

const ListPetsHardData* ResourcesData::Pets() {
    return LevelGifts::Instance()->Pets();
}

GiftFinishLevel* ResourcesData::Gifts() {
    return LevelGifts::Instance()->Gifts();
}

int ResourcesData::NumberGift() {
    return LevelGifts::Instance()->NumberGift();
}

const GiftFollowLevel* ResourcesData::GetGift() {
    return LevelGifts::Instance()->GetGift();
}

int ResourcesData::GetPercent(int indexGift) {
    return LevelGifts::Instance()->GetPercent(indexGift);
}

int ResourcesData::GetIndexGift(int idMain, int idSkin) {
    return LevelGifts::Instance()->GetIndexGift(idMain, idSkin);
}

void ResourcesData::ControlIDNewReward(bool isClear) {
    LevelGifts::Instance()->ControlIDNewReward(isClear);
}
