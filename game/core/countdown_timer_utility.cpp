/*
 * Counts down on one repeating timer, made by the first successful start and reused by later ones.
 * StartCountDown stores the time left; each Tick lowers it by the step, then calls the tick
 * handlers and, at zero, the completion handlers. The timer holds the state only weakly and
 * cancels itself once that is gone.
 */
#include "core/countdown_timer_utility.h"

#include <algorithm>

#include "core/game_state.h"
#include "engine/runtime.h"

CountdownTimerUtility::CountdownTimerUtility() : state(std::make_shared<State>()) {}
CountdownTimerUtility::~CountdownTimerUtility() = default;

void CountdownTimerUtility::StartCountDown(int64_t time, int counterStep, bool forceStart) {
    if (!forceStart && state->timeRemain > 0) return;
    state->timeRemain = time;
    if (state->tickStream) return;
    engine::Runtime* runtime = GameState::Run();
    if (!runtime || counterStep <= 0) return;
    std::weak_ptr<State> weak = state;
    // The callback needs its own handle to cancel itself, but Repeat returns it only after the
    // callback is built, so both share a box that is filled afterwards.
    auto handle = std::make_shared<engine::CallHandle>();
    *handle = runtime->GetScheduler().Repeat(
        static_cast<float>(counterStep),
        [weak, handle, counterStep] {
            if (auto s = weak.lock()) {
                Tick(*s, counterStep);
            } else if (engine::Runtime* rt = GameState::Run()) {
                rt->GetScheduler().Cancel(*handle);
            }
        },
        engine::TimeKind::Real);
    state->tickStream = *handle;
}

void CountdownTimerUtility::Tick(State& s, int counterStep) {
    s.timeRemain -= counterStep;
    // Taken before the handlers run, so a tick handler that restarts the countdown doesn't change
    // whether this tick completes.
    const int64_t now = s.timeRemain;
    // Handlers may attach or detach others while they run: call the lists as they were.
    const std::vector<TickHandler> ticks = s.onTick;
    for (const auto& h : ticks) h(static_cast<float>(now));
    // Starting from 10 with a step of 5, the ticks report 5 and then 0, and the second one
    // completes.
    if (now == 0) {
        const std::vector<CompleteHandler> completes = s.onComplete;
        for (const auto& h : completes) h();
    }
}

void CountdownTimerUtility::AssignOnTick(const TickHandler& handler) {
    if (handler) state->onTick.push_back(handler);
}

void CountdownTimerUtility::AssignOnComplete(const CompleteHandler& handler) {
    if (handler) state->onComplete.push_back(handler);
}

void CountdownTimerUtility::UnAssignOnTick(const TickHandler& handler) {
    if (!handler) return;
    auto& list = state->onTick;
    if (auto it = std::find(list.begin(), list.end(), handler); it != list.end()) list.erase(it);
}

void CountdownTimerUtility::UnAssignComplete(const CompleteHandler& handler) {
    if (!handler) return;
    auto& list = state->onComplete;
    if (auto it = std::find(list.begin(), list.end(), handler); it != list.end()) list.erase(it);
}

// Runs the completion handlers at once, leaving the time left and the timer as they are.
void CountdownTimerUtility::CallOutComplete() {
    const std::vector<CompleteHandler> completes = state->onComplete;
    for (const auto& h : completes) h();
}

int64_t CountdownTimerUtility::TimeRemain() const {
    return state->timeRemain;
}
bool CountdownTimerUtility::StillCountDown() const {
    return static_cast<bool>(state->tickStream);
}
