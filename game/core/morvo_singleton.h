#pragma once
// The shared library's plain singleton: made on first use, living until Dispose().
#include <utility>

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
        if (instance && static_cast<Singleton*>(instance) == this) instance = nullptr;
    }

    static T* Instance() {
        if (!instance) {
            instance = new T();
            instance->Initialize();
            Logs::Log("[Singleton][" + TypeShortName<T>() + "] Initialized", LogColor::Green,
                      Logs::Settings.CoreLogEnable);
        }
        return instance;
    }
    static bool Exists() { return instance != nullptr; }

    // Ends the instance; the next Instance() makes a fresh one.
    virtual void Dispose() {
        if (!instance) return;
        OnDispose();
        T* dying = std::exchange(instance, nullptr);
        Logs::Log("[Singleton][" + TypeShortName<T>() + "] Destroyed.", LogColor::None,
                  Logs::Settings.CoreLogEnable);
        delete dying;  // may be this very object: nothing touches a member after this line
    }

    virtual void Initialize() {}
    virtual void OnDispose() {}

protected:
    Singleton() = default;

private:
    // Never freed at exit: the instance lives to the end of the process, as its users expect.
    inline static T* instance = nullptr;
};

}  // namespace Morvo
