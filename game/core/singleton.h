#pragma once
// A plain (non-component) singleton: made with its default constructor on first use, one per
// run, destroyed with the run.
#include <memory>

#include "core/game_state.h"

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        std::unique_ptr<T>& instance = GameState::Get<Slot>().instance;
        if (!instance) {
            instance = std::make_unique<T>();
            instance->Initialize();
        }
        return instance.get();
    }

    virtual void Initialize() { initialized = true; }
    virtual void Preload() {}
    bool Initialized() const { return initialized; }

protected:
    Singleton() = default;
    bool initialized = false;

private:
    struct Slot {
        std::unique_ptr<T> instance;
    };
};
