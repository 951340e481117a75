/*
 * Looks up the current run on each call, with one process-wide fallback state when there is none.
 */
#include "core/game_state.h"

#include "engine/runtime.h"

engine::Runtime* GameState::Run() {
    return engine::Runtime::Current();
}

engine::RunState& GameState::State() {
    if (engine::Runtime* run = engine::Runtime::Current()) return run->State();
    static engine::RunState detached;
    return detached;
}
