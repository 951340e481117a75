#pragma once
// A scene singleton that is found in the scene or, failing that, made on an empty object.
#include "core/singleton_mono.h"

template <class T>
class SingletonFree : public SingletonMono<T> {
public:
    static T* Instance() {
        if (T* current = SingletonMono<T>::CurrentInstance()) return current;
        engine::Runtime* runtime = GameState::Run();
        if (!runtime) return nullptr;
        if (T* found = runtime->FindObjectOfType<T>()) {
            SingletonMono<T>::SetInstance(found);
            return found;
        }
        Logs::LogWarningFormat("[Singleton] Class {0} not found! Create empty instance", TypeFullName<T>());
        engine::GameObject* object = runtime->CreateObject(TypeShortName<T>());
        T* made = object->AddComponent<T>();
        // Its creation hook normally took the slot already; this covers an object made inactive.
        if (!SingletonMono<T>::CurrentInstance()) SingletonMono<T>::SetInstance(made);
        return SingletonMono<T>::CurrentInstance();
    }
};

// The same, kept through scene loads.
template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
protected:
    bool KeptAcrossScenes() const override { return true; }
};
