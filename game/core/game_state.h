#pragma once
// The game's way to the run it is part of. Managers, the saved records and the screens' flags
// live in the run's own state (engine::RunState), not in statics, so two runs in one process
// share nothing; `T::Instance()` and `SaverData::…` stay the short forwarders the game names.
//
// Components reach their own run through their object; code with no object to ask (a static
// forwarder) goes through here, to the run being played.
#include "engine/run_state.h"

namespace engine {
class Runtime;
}

class GameState {
public:
    // The run being played, or nullptr when there is none.
    static engine::Runtime* Run();
    // That run's state. Code that runs outside any run (a test of a bare record) gets a state of
    // its own, which no run ever sees.
    static engine::RunState& State();
    template <class T>
    static T& Get() {
        return State().template Get<T>();
    }
    template <class T>
    static T* Find() {
        return State().template Find<T>();
    }
};
