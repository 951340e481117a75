#include "ui/bootstrap.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "level/count_down_manager.h"
#include "level/gift_finish_level.h"
#include "level/resources_data.h"

namespace {
// What the last boot of this run asked for.
struct RequestedRate {
    int fps = 0;
};
// The level manager reloads the game scene every few levels, and the boot with it; the profile
// in memory is then newer than the saved one, and a reload is not a launch.
struct Booted {
    bool done = false;
};
}  // namespace

int Bootstrap::RequestedFrameRate() {
    return GameState::Get<RequestedRate>().fps;
}

void Bootstrap::Awake() {
    Boot();
}

void Bootstrap::Boot() {
    Morvo::Logs::Settings().LogEnable = true;
    GameState::Get<RequestedRate>().fps = targetFPS;

    ResourcesData* resources = ResourcesData::Instance();
    if (resources) {
        resources->PreLoad();
        CountShippedLevels(*resources);
    }
    bool& booted = GameState::Get<Booted>().done;
    if (booted) return;
    booted = true;
    // The counters first: a fresh profile's hearts depend on the experiment group.
    SaverData::LoadAll();
    if (CountDownManager* countdown = CountDownManager::Instance()) countdown->PreLoad();
    SaverData::UpdateDailyValues();
    if (resources) resources->ControlIDNewReward(false);
}

void Bootstrap::CountShippedLevels(ResourcesData& resources) {
    // The registry must name only levels that exist: the last one has no skip and no next.
    const engine::TemplateStore& store = GetGameObject().GetRuntime().Templates();
    int shipped = 0;
    while (shipped < resources.MaxLevel() && store.Exists(ResourcesData::LevelPath(shipped))) ++shipped;
    if (shipped > 0) resources.SetMaxLevel(shipped);
}

void Bootstrap::UpdateListGift() {
    ResourcesData* resources = ResourcesData::Instance();
    GiftFinishLevel* gifts = resources ? resources->Gifts() : nullptr;
    if (!gifts) return;
    auto& notGot = SaverData::GiftHaveNotGot();
    const int reached = std::min(SaverData::IndexGift(), gifts->NumberGift());
    for (int i = 0; i < reached; ++i) {
        const GiftFollowLevel& gift = gifts->Data()[static_cast<size_t>(i)];
        if (!gift.action || gift.action->IsGot()) continue;
        if (std::find(notGot.begin(), notGot.end(), i) == notGot.end()) notGot.push_back(i);
    }
}
