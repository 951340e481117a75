/*
 * Runs two countdowns, one that gives hearts back and one for immunity, and mirrors both into
 * SaverData. OnAwake creates the timers, hooks heart changes and resumes from the stored times;
 * OnEnable attaches the handlers and OnDisable takes them off. Ticks store the seconds left, and
 * for hearts the clock time as well, from which HeartCountDown works out what was earned while
 * away.
 */
#include "level/count_down_manager.h"

#include <cmath>

#include "data/saver_data.h"
#include "engine/clock.h"
#include "engine/runtime.h"
#include "level/constants.h"

namespace {
constexpr int kStep = 1;  // the countdowns tick whole seconds
}

void CountDownManager::OnAwake() {
    // The timers must exist before the hook and the two resuming calls below, which look them up
    // and silently do nothing without them.
    countdownTimer[CountDownKey::Normal_Heart] = std::make_unique<CountdownTimerUtility>();
    countdownTimer[CountDownKey::Count_Down_Immune] = std::make_unique<CountdownTimerUtility>();
    // Hearts dropping below the cap start the countdown; the store reaches us only through this.
    SaverData::OnHeartChanged() = [] {
        if (CountDownManager* manager = CountDownManager::Instance()) manager->StartCountDown();
    };
    HeartCountDown(true);
    HeartImmuneCountDown(false);
}

void CountDownManager::OnEnable() {
    // Only the current instance may attach, and attached keeps a repeated enable from adding the
    // handlers twice.
    if (CurrentInstance() != this || attached) return;
    attached = true;
    AssignCount(CountDownKey::Normal_Heart, TickHandler(this, &CountDownManager::TimeRemaining),
                CompleteHandler(this, &CountDownManager::BonusHeart));
    AssignCount(CountDownKey::Count_Down_Immune, TickHandler(this, &CountDownManager::TimeImmuning), nullptr);
}

void CountDownManager::OnDisable() {
    if (!attached) return;
    attached = false;
    // The handlers are built from the same object and methods as in OnEnable, so that they match
    // the ones added there.
    UnAssignCount(CountDownKey::Normal_Heart, TickHandler(this, &CountDownManager::TimeRemaining),
                  CompleteHandler(this, &CountDownManager::BonusHeart));
    UnAssignCount(CountDownKey::Count_Down_Immune, TickHandler(this, &CountDownManager::TimeImmuning),
                  nullptr);
}

CountdownTimerUtility* CountDownManager::Countdown(CountDownKey key) const {
    // A lookup with find leaves the map unchanged for an unknown key and lets callers test for
    // null.
    auto it = countdownTimer.find(key);
    return it == countdownTimer.end() ? nullptr : it->second.get();
}

void CountDownManager::AssignCount(CountDownKey key, const TickHandler& onTick,
                                   const CompleteHandler& onComplete) {
    CountdownTimerUtility* countdown = Countdown(key);
    if (!countdown) return;
    countdown->AssignOnTick(onTick);
    countdown->AssignOnComplete(onComplete);
}

void CountDownManager::UnAssignCount(CountDownKey key, const TickHandler& onTick,
                                     const CompleteHandler& onComplete) {
    CountdownTimerUtility* countdown = Countdown(key);
    if (!countdown) return;
    countdown->UnAssignOnTick(onTick);
    countdown->UnAssignComplete(onComplete);
}

int64_t CountDownManager::Now() const {
    return GetGameObject().GetRuntime().GetClock().UnixSeconds();
}

void CountDownManager::HeartCountDown(bool forceStart) {
    const int maxLives = Constants::MaxLives();
    const int64_t now = Now();
    if (SaverData::Heart() >= maxLives) {
        // Stamping the time while hearts are full keeps that period from counting later as time
        // spent waiting for a heart.
        SaverData::SetUpdateHeartTime(now);
        return;
    }
    // The tick that stored UpdateHeartTime had already counted its own second.
    const int64_t d = now - SaverData::UpdateHeartTime() - 1;
    // Too little time has passed, or the clock went back, so the stored values stay as they are.
    if (d < 1) return;

    const int64_t remainBefore = SaverData::TimeRemainHeart();
    const int64_t period = Constants::TimePerHeartAfterEffect();
    int64_t gained = 0;
    int64_t remain = 0;
    if (d < remainBefore) {
        // With 300 s left and 100 s away, no heart is gained and 200 s remain.
        remain = remainBefore - d;
    } else {
        // The first heart costs only what was left, later ones a full period. With 300 s left, a
        // period of 900 and 1500 s away, k is 1, two hearts are gained and 300 + 1800 - 1500 = 600
        // s remain. When d equals what was left, one heart is gained and a full period remains.
        const auto k = static_cast<int64_t>(
            std::floor(static_cast<float>(d - remainBefore) / static_cast<float>(period)));
        gained = k + 1;
        remain = remainBefore + period * (k + 1) - d;
    }
    SaverData::SetHeart(static_cast<int>(SaverData::Heart() + gained));
    // Hearts are read again after being stored, so the new count decides whether the rest of the
    // period is passed on.
    if (CountdownTimerUtility* heart = Countdown(CountDownKey::Normal_Heart))
        heart->StartCountDown(SaverData::Heart() < maxLives ? remain : -1, kStep, forceStart);
}

void CountDownManager::HeartImmuneCountDown(bool force) {
    // Immunity resumes from the stored seconds as they stand; time spent away is not taken off.
    const int64_t immune = SaverData::TimeImmune();
    if (immune <= 0) return;
    if (CountdownTimerUtility* countdown = Countdown(CountDownKey::Count_Down_Immune))
        countdown->StartCountDown(immune, kStep, force);
}

void CountDownManager::StartCountDown() {
    // A heart change asks for a full period, as shortened by the pet, and without force, unlike
    // the resume in OnAwake.
    if (CountdownTimerUtility* heart = Countdown(CountDownKey::Normal_Heart))
        heart->StartCountDown(Constants::TimePerHeartAfterEffect(), kStep, false);
}

void CountDownManager::BonusHeart() {
    // Nothing here starts the next period; that is left to the heart-change hook set in OnAwake.
    SaverData::SetHeart(SaverData::Heart() + 1);
}

void CountDownManager::TimeRemaining(float time) {
    // The seconds left and the clock time belong together: HeartCountDown measures the time away
    // from one and subtracts it from the other, so storing only one would miscount hearts.
    SaverData::SetTimeRemainHeart(static_cast<int64_t>(time));
    SaverData::SetUpdateHeartTime(Now());
}

void CountDownManager::TimeImmuning(float time) {
    SaverData::SetTimeImmune(static_cast<int64_t>(time));
}

int64_t CountDownManager::TimeRemainCountHeart() const {
    CountdownTimerUtility* heart = Countdown(CountDownKey::Normal_Heart);
    // This reads the running timer, not the stored value, and gives 0 before OnAwake has created
    // it.
    return heart ? heart->TimeRemain() : 0;
}

int64_t CountDownManager::TimeImmune() const {
    CountdownTimerUtility* immune = Countdown(CountDownKey::Count_Down_Immune);
    return immune ? immune->TimeRemain() : 0;
}
