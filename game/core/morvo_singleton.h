#pragma once
// The shared library's plain singleton: made on first use, living until Dispose().
#include <utility>

#include "core/game_state.h"
#include "core/morvo_logs.h"
#include "core/type_name.h"

namespace Morvo {

template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    virtual ~Singleton() {
        // Deleted some other way than Dispose(): forget it rather than hand out a dead object.
        if (Slot* slot = GameState::Find<Slot>(); slot && static_cast<Singleton*>(slot->instance) == this)
            slot->instance = nullptr;
    }

    static T* Instance() {
        T*& instance = GameState::Get<Slot>().instance;
        if (!instance) {
            instance = new T();
            instance->Initialize();
            Logs::Log("[Singleton][" + TypeShortName<T>() + "] Initialized", LogColor::Green,
                      Logs::Settings().CoreLogEnable);
        }
        return instance;
    }
    static bool Exists() {
        const Slot* slot = GameState::Find<Slot>();
        return slot && slot->instance;
    }

    // Ends the instance; the next Instance() makes a fresh one.
    virtual void Dispose() {
        T*& instance = GameState::Get<Slot>().instance;
        if (!instance) return;
        OnDispose();
        T* dying = std::exchange(instance, nullptr);
        Logs::Log("[Singleton][" + TypeShortName<T>() + "] Destroyed.", LogColor::None,
                  Logs::Settings().CoreLogEnable);
        delete dying;  // may be this very object: nothing touches a member after this line
    }

    virtual void Initialize() {}
    virtual void OnDispose() {}

protected:
    Singleton() = default;

private:
    // The run's slot. The instance lives as long as the run unless disposed; the slot lets go
    // of it before deleting it, so the instance's own destructor finds it already forgotten.
    struct Slot {
        T* instance = nullptr;
        Slot() = default;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot() { delete std::exchange(instance, nullptr); }
    };
};

}  // namespace Morvo
