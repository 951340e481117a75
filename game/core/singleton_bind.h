#pragma once
// A scene singleton that must already be placed in the scene; Instance() never makes one.
#include "core/singleton_mono.h"

template <class T>
class SingletonBind : public SingletonMono<T> {
public:
    static T* Instance() {
        if (T* current = SingletonMono<T>::CurrentInstance()) return current;
        engine::Runtime* runtime = GameState::Run();
        T* found = runtime ? runtime->FindObjectOfType<T>() : nullptr;
        if (!found) {
            Logs::LogErrorFormat("[Singleton] Class {0} must be added to scene before run!",
                                 TypeFullName<T>());
            return nullptr;
        }
        SingletonMono<T>::SetInstance(found);
        return found;
    }
};

// The same, kept through scene loads.
template <class T>
class SingletonBindAlive : public SingletonBind<T> {
protected:
    bool KeptAcrossScenes() const override { return true; }
};
