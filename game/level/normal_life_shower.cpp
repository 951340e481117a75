/*
 * Shows either the heart row or the immunity clock, depending on the immune time the
 * CountDownManager reports. While enabled it listens to the Count_Down_Immune countdown, and
 * ticks, completion, enabling and a resume all end in UpdateUI, which makes the choice afresh.
 */
#include "level/normal_life_shower.h"

#include <cstdint>

#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "level/constants.h"
#include "level/count_down_manager.h"

void NormalLifeShower::Fields(engine::Archive& a) {
    a.Field("remainHeart", slots.remainHeart);
    a.Field("hearts", slots.hearts);
    a.Field("normal", normal);
    a.Field("immune", immune);
    a.Field("hasTextCountDown", hasTextCountDown);
}

void NormalLifeShower::OnEnable() {
    // Comes before the guard so that the display is right even with no manager to listen to.
    UpdateUI();
    CountDownManager* countdowns = CountDownManager::Instance();
    if (!countdowns || attached) return;
    attached = true;
    countdowns->AssignCount(CountDownKey::Count_Down_Immune,
                            CountDownManager::TickHandler(this, &NormalLifeShower::OnTick),
                            CountDownManager::CompleteHandler(this, &NormalLifeShower::OnCountdownComplete));
}

void NormalLifeShower::OnDisable() {
    if (!attached) return;
    attached = false;
    if (auto* countdowns = GetGameObject().GetRuntime().FindObjectOfType<CountDownManager>(true))
        countdowns->UnAssignCount(
            CountDownKey::Count_Down_Immune, CountDownManager::TickHandler(this, &NormalLifeShower::OnTick),
            CountDownManager::CompleteHandler(this, &NormalLifeShower::OnCountdownComplete));
}

void NormalLifeShower::OnApplicationPause(bool paused) {
    if (paused) return;
    GetGameObject().GetRuntime().GetScheduler().Delay(
        0.2f, [this] { UpdateUI(); }, engine::TimeKind::Real, this);
}

void NormalLifeShower::UpdateUI() {
    CountDownManager* countdowns = CountDownManager::Instance();
    // Without a manager the time counts as 0, which selects the heart row.
    const int64_t t = countdowns ? countdowns->TimeImmune() : 0;
    // Both switches test the same t, so the row and the clock are never turned on together.
    if (engine::GameObject* row = normal.Get()) row->SetActive(t <= 0);
    if (engine::GameObject* clock = immune.Get()) clock->SetActive(t > 0);
    if (t <= 0) slots.Draw(SaverData::Heart(), Constants::MaxLives());
}

void NormalLifeShower::OnTick(float time) {
    if (hasTextCountDown) {
        if (time >= 0) {
            // Whole seconds only: 125.7 shows as 02:05.
            const auto t = static_cast<int64_t>(time);
            textCountDown = engine::Format("{0:D2}:{1:D2}", static_cast<long long>(t / 60 % 60),
                                           static_cast<long long>(t % 60));
        } else {
            textCountDown.clear();
        }
    }
    // Runs even for a display without countdown text, since the tick may also have to swap the row
    // and the clock.
    UpdateUI();
}

void NormalLifeShower::OnCountdownComplete() {
    UpdateUI();
}
