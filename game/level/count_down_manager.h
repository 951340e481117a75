#pragma once
// The heart and immunity countdowns, tied to the saved profile. The heart countdown adds a
// heart each time it runs out; the immunity countdown runs the saved immunity down. When the
// game starts or comes back from the background the heart countdown catches up with the
// wall-clock time that passed; immunity only runs while the game does.
#include <cstdint>
#include <map>
#include <memory>

#include "core/count_down_key.h"
#include "core/countdown_timer_utility.h"
#include "core/singleton_free.h"

class CountDownManager : public SingletonFreeAlive<CountDownManager> {
    ENGINE_COMPONENT(CountDownManager)
public:
    using TickHandler = CountdownTimerUtility::TickHandler;
    using CompleteHandler = CountdownTimerUtility::CompleteHandler;

    // Either handler may be null.
    void AssignCount(CountDownKey key, const TickHandler& onTick, const CompleteHandler& onComplete);
    void UnAssignCount(CountDownKey key, const TickHandler& onTick, const CompleteHandler& onComplete);

    // Credits the hearts earned since the last tick and restarts the heart countdown with what
    // is left of the current period.
    void HeartCountDown(bool forceStart);
    void HeartImmuneCountDown(bool force);
    // One full period, unless the heart countdown is already running.
    void StartCountDown();

    // The countdowns' own handlers.
    void BonusHeart();
    void TimeRemaining(float time);
    void TimeImmuning(float time);

    int64_t TimeRemainCountHeart() const;
    int64_t TimeImmune() const;
    CountdownTimerUtility* Countdown(CountDownKey key) const;

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int64_t Now() const;

    std::map<CountDownKey, std::unique_ptr<CountdownTimerUtility>> countdownTimer;
    bool attached = false;
};
