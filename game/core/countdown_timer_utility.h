#pragma once
// A countdown in whole seconds with tick and completion handlers.
//
// The repeating timer counts real time: hearts and immunity are about the player's clock, so
// they keep running while the game speed is 0 (a paused level, a popup). Once made, the timer
// ticks for the rest of the run; after the end the count goes negative (-1, -2, …), the tick
// handlers keep hearing it and the completion handlers wait for a new start to reach 0 again.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/delegate.h"
#include "engine/scheduler.h"

class CountdownTimerUtility {
public:
    using TickHandler = Delegate<void(float)>;
    using CompleteHandler = Delegate<void()>;

    CountdownTimerUtility();
    ~CountdownTimerUtility();
    CountdownTimerUtility(const CountdownTimerUtility&) = delete;
    CountdownTimerUtility& operator=(const CountdownTimerUtility&) = delete;

    // A running countdown (time left > 0) is only restarted with forceStart. The first start
    // makes the timer with counterStep as its period; later starts keep that timer.
    void StartCountDown(int64_t time, int counterStep, bool forceStart);

    void AssignOnTick(const TickHandler& handler);
    void AssignOnComplete(const CompleteHandler& handler);
    // Removes the first equal handler (same receiver and method).
    void UnAssignOnTick(const TickHandler& handler);
    void UnAssignComplete(const CompleteHandler& handler);
    void CallOutComplete();

    int64_t TimeRemain() const;
    // The repeating timer exists.
    bool StillCountDown() const;
    bool StreamIsLive() const { return TimeRemain() > 0; }

private:
    // Shared with the timer's callback, which outlives nothing: it goes quiet once this is gone.
    struct State {
        engine::CallHandle tickStream;
        int64_t timeRemain = 0;
        std::vector<TickHandler> onTick;
        std::vector<CompleteHandler> onComplete;
    };
    static void Tick(State& state, int counterStep);

    std::shared_ptr<State> state;
};
