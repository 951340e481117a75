#pragma once
// Base of the game's scene-component singletons. The variants differ in how Instance() finds
// or makes the component the first time (SingletonBind, SingletonFree, SingletonResources).
//
// Managers extend OnAwake(), not Awake(). A manager that overrides OnDestroy() calls this
// class's OnDestroy() too, or its slot would keep pointing at a dead component.
#include "core/game_state.h"
#include "core/logs.h"
#include "core/type_name.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/runtime.h"

template <class T>
class SingletonMono : public engine::Component {
public:
    // Called by the boot sequence only to force the manager into existence early.
    virtual void PreLoad() {}

protected:
    // The creation hook: the first component of T takes the slot; any later one removes itself.
    void Awake() override {
        if (!RegisterInstance()) return;
        if (KeptAcrossScenes()) MarkKeepAlive();
        OnAwake();
    }

    virtual void OnAwake() {}

    // The "Alive" variants say yes. Marked only once the slot is taken, so a removed duplicate
    // never marks the scene object it sat under.
    virtual bool KeptAcrossScenes() const { return false; }

    void OnDestroy() override {
        // A duplicate going away must not clear the slot of the instance in charge.
        engine::Ref<T>& instance = OwnSlot();
        if (instance.Id() == Id()) instance.Reset();
    }

    // False when another component already holds the slot; this one's object is then gone.
    bool RegisterInstance() {
        T* self = static_cast<T*>(this);
        engine::Ref<T>& instance = OwnSlot();
        T* current = instance.Get();
        if (!current) {
            instance = self;
            return true;
        }
        if (current == self) return true;
        Logs::LogWarningFormat("[MonoSingleton] Class {0} is initialized multiple times", TypeFullName<T>());
        GetGameObject().GetRuntime().DestroyImmediate(&GetGameObject());
        return false;
    }

    void MarkKeepAlive() { GetGameObject().GetRuntime().DontDestroyOnLoad(&GetGameObject()); }

    // The slot of the run being played, as it stands, without any lookup.
    static T* CurrentInstance() { return GameState::Get<Slot>().instance.Get(); }
    static void SetInstance(T* value) { GameState::Get<Slot>().instance = value; }

private:
    struct Slot {
        engine::Ref<T> instance;
    };
    // The slot of the run this component is part of, whichever run is being played.
    engine::Ref<T>& OwnSlot() { return GetGameObject().GetRuntime().State().template Get<Slot>().instance; }
};
