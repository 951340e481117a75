/*
 * Queues a handler on the runtime's scheduler in real time; without a runtime the request is
 * dropped, and neither handler nor finish runs.
 */
#include "core/callback.h"

#include "core/game_state.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

void Callback::CallSchedule(std::function<void()> handler, float delayTime, std::function<void()> finish) {
    if (!handler) return;
    engine::Runtime* runtime = GameState::Run();
    if (!runtime) return;
    runtime->GetScheduler().Delay(
        delayTime,
        [handler = std::move(handler), finish = std::move(finish)] {
            handler();
            if (finish) finish();
        },
        engine::TimeKind::Real);
}
