#include "ui/bootstrap.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "level/count_down_manager.h"
#include "level/gift_finish_level.h"
#include "level/resources_data.h"

namespace {
// What the last boot of this run asked for.
struct RequestedRate {
    int fps = 0;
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

    if (ResourcesData* resources = ResourcesData::Instance()) resources->PreLoad();
    // The counters first: a fresh profile's hearts depend on the experiment group.
    SaverData::LoadAll();
    if (CountDownManager* countdown = CountDownManager::Instance()) countdown->PreLoad();
    SaverData::UpdateDailyValues();
    if (ResourcesData* resources = ResourcesData::Instance()) resources->ControlIDNewReward(false);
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
