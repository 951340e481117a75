/*
 * Queues a handler on the current run's scheduler; with an empty handler or no run, the call is
 * silently dropped.
 */
#include "core/networks_callback.h"

#include "core/game_state.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

namespace Morvo::Networks {

void Callback::Call(std::function<void()> handler, float delayTime) {
    if (!handler) return;
    if (engine::Runtime* runtime = GameState::Run())
        runtime->GetScheduler().Delay(delayTime, std::move(handler), engine::TimeKind::Real);
}

}  // namespace Morvo::Networks
