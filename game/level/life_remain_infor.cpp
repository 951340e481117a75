/*
 * Keeps a heart row and the text counting down to the next heart current. While enabled it listens
 * to the Normal_Heart countdown: ticks rewrite the text, and completion redraws the row from the
 * saved heart count.
 */
#include "level/life_remain_infor.h"

#include <cstdint>

#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "level/constants.h"
#include "level/count_down_manager.h"
#include "level/lives_text.h"

void LifeRemainInfor::Fields(engine::Archive& a) {
    a.Field("remainHeart", slots.remainHeart);
    a.Field("hearts", slots.hearts);
    a.Field("hasTimeRemainText", hasTimeRemainText);
}

void LifeRemainInfor::OnEnable() {
    CountDownManager* countdowns = CountDownManager::Instance();
    // The flag allows one subscription at a time. With no manager it stays false, and OnDisable
    // then has nothing to undo.
    if (!countdowns || attached) return;
    attached = true;
    countdowns->AssignCount(CountDownKey::Normal_Heart,
                            CountDownManager::TickHandler(this, &LifeRemainInfor::OnTick),
                            CountDownManager::CompleteHandler(this, &LifeRemainInfor::OnCountdownComplete));
}

void LifeRemainInfor::OnDisable() {
    if (!attached) return;
    attached = false;
    // Not Instance(): a manager gone before us has nothing left to detach.
    if (auto* countdowns = GetGameObject().GetRuntime().FindObjectOfType<CountDownManager>(true))
        countdowns->UnAssignCount(
            CountDownKey::Normal_Heart, CountDownManager::TickHandler(this, &LifeRemainInfor::OnTick),
            CountDownManager::CompleteHandler(this, &LifeRemainInfor::OnCountdownComplete));
}

void LifeRemainInfor::OnApplicationPause(bool paused) {
    // Only a resume matters; the redraw follows 0.2 seconds later, measured in real time.
    if (paused) return;
    GetGameObject().GetRuntime().GetScheduler().Delay(
        0.2f, [this] { UpdateUI(); }, engine::TimeKind::Real, this);
}

void LifeRemainInfor::UpdateUI() {
    liveCount = SaverData::Heart();
    slots.Draw(liveCount, Constants::MaxLives());
    // With full hearts no next one is due, so the text goes at once instead of at the next tick.
    if (liveCount >= Constants::MaxLives()) timeRemainText.clear();
}

void LifeRemainInfor::OnTick(float time) {
    if (!hasTimeRemainText) return;
    if (time >= 0 && SaverData::Heart() < Constants::MaxLives()) {
        // Fractions of a second are dropped: 3725.9 becomes 3725 and shows as 01:02:05.
        const auto t = static_cast<int64_t>(time);
        timeRemainText = engine::Format("+1 {0}: {1:D2}:{2:D2}:{3:D2}", LivesText::Term("in"),
                                        static_cast<long long>(t / 3600 % 24),
                                        static_cast<long long>(t / 60 % 60), static_cast<long long>(t % 60));
    } else {
        // Reached on a negative time or when the hearts are full.
        timeRemainText.clear();
    }
}

void LifeRemainInfor::OnCountdownComplete() {
    UpdateUI();
}
