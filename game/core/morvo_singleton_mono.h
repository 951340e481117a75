/*
 * Gives a scene component one instance per run, kept in a slot of the run's state, with three ways
 * to obtain it. The slot is filled either by the component itself in Awake or by Instance(), which
 * stores what it finds, makes or copies when the slot is empty. Awake therefore accepts a slot
 * that already names itself, while a second instance destroys its own object. OnDestroy empties
 * the slot, so a later Instance() starts the lookup over. Subclasses put their start-up code in
 * OnAwake; one that overrides Awake or OnDestroy must call the base version.
 */
#pragma once
// The shared library's scene-component singletons. Same life as the game's own bases, but their
// progress goes to the diagnostic log, forced by the CoreLogEnable switch.
#include <string>

#include "core/game_state.h"
#include "core/morvo_logs.h"
#include "core/type_name.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/templates.h"

namespace Morvo {
namespace Private {

// T must be the deriving class itself, since Awake casts this to T. Slot is nested in the
// template, so each T gets a separate slot.
template <class T>
class ASingletonMono : public engine::Component {
public:
    virtual bool KeepAlive() const { return false; }
    virtual void Preload() {}
    // Reads the slot without searching or creating, so it can be false while a T in the scene has
    // yet to claim it.
    static bool Initialized() { return static_cast<bool>(GameState::Get<Slot>().instance); }

protected:
    virtual void OnAwake() = 0;

    void Awake() override {
        T* self = static_cast<T*>(this);
        engine::Ref<T>& instance = OwnSlot();
        T* current = instance.Get();
        if (!current) {
            instance = self;
        } else if (current != self) {
            Logs::LogWarning(Prefix() + " Initialized multiple times", LogColor::Red,
                             Logs::Settings().CoreLogEnable);
            // Takes the whole object, including its other components. The return keeps the
            // duplicate from being marked to survive loads and from reaching OnAwake.
            GetGameObject().GetRuntime().DestroyImmediate(&GetGameObject());
            return;
        }
        if (KeepAlive()) GetGameObject().GetRuntime().DontDestroyOnLoad(&GetGameObject());
        Logs::Log(engine::Format("[SingletonMono][{0}] Initialized. KeepAlive={1}", TypeShortName<T>(),
                                 KeepAlive()),
                  LogColor::Green, Logs::Settings().CoreLogEnable);
        // Runs last, when the slot is already filled, so code in OnAwake can call Instance() in
        // the current run without starting another lookup.
        OnAwake();
    }

    void OnDestroy() override {
        // Only the instance in charge clears the slot; a removed duplicate leaves it alone.
        engine::Ref<T>& instance = OwnSlot();
        if (instance.Id() != Id()) return;
        instance.Reset();
        Logs::Log(Prefix() + " Destroyed.", LogColor::None, Logs::Settings().CoreLogEnable);
    }

    static std::string Prefix() { return "[SingletonMono][" + TypeShortName<T>() + "]"; }
    static T* CurrentInstance() { return GameState::Get<Slot>().instance.Get(); }
    static void SetInstance(T* value) { GameState::Get<Slot>().instance = value; }

private:
    struct Slot {
        engine::Ref<T> instance;
    };
    // Goes through the object's own run, unlike the static helpers above, which use the run being
    // played. A component waking or dying in another run thus leaves the current run's slot alone.
    engine::Ref<T>& OwnSlot() { return GetGameObject().GetRuntime().State().template Get<Slot>().instance; }
};

}  // namespace Private

// Found in the scene or made on an empty object, silently.
template <class T>
class SingletonFree : public Private::ASingletonMono<T> {
    using Base = Private::ASingletonMono<T>;

public:
    static T* Instance() {
        if (T* current = Base::CurrentInstance()) return current;
        engine::Runtime* runtime = GameState::Run();
        if (!runtime) return nullptr;
        if (T* found = runtime->FindObjectOfType<T>()) {
            // Stored at once, so later calls skip the search, and an Awake that comes afterwards
            // recognises itself in the slot.
            Base::SetInstance(found);
            return found;
        }
        T* made = runtime->CreateObject(TypeShortName<T>())->template AddComponent<T>();
        // AddComponent may already have run Awake and claimed the slot, so it is filled only if
        // still empty. The slot's occupant is returned, whichever way it got there.
        if (!Base::CurrentInstance()) Base::SetInstance(made);
        return Base::CurrentInstance();
    }
};

template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
public:
    // Read by Awake, which then marks the object to survive scene loads.
    bool KeepAlive() const override { return true; }
};

// Must already be in the scene.
template <class T>
class SingletonBind : public Private::ASingletonMono<T> {
    using Base = Private::ASingletonMono<T>;

public:
    static T* Instance() {
        if (T* current = Base::CurrentInstance()) return current;
        engine::Runtime* runtime = GameState::Run();
        T* found = runtime ? runtime->FindObjectOfType<T>() : nullptr;
        if (!found) {
            Logs::LogError(Base::Prefix() + " must be added to scene before run! Instance=null",
                           LogColor::Red, Logs::Settings().CoreLogEnable);
            // The failure is not remembered: callers must handle null, and the next call searches
            // the scene again.
            return nullptr;
        }
        Base::SetInstance(found);
        return found;
    }
};

template <class T>
class SingletonBindAlive : public SingletonBind<T> {
public:
    bool KeepAlive() const override { return true; }
};

// Copied from the stored template "Prefabs/{name}/{name}".
template <class T>
class SingletonResourcesPrefab : public Private::ASingletonMono<T> {
    using Base = Private::ASingletonMono<T>;

public:
    // The path comes from the type's short name, so renaming the class means moving its template
    // too.
    static std::string ResourcePath() {
        return engine::Format("Prefabs/{0}/{1}", TypeShortName<T>(), TypeShortName<T>());
    }

    // Goes from an empty slot straight to the template, without searching the scene for an
    // existing T as the other two kinds do.
    static T* Instance() {
        if (T* current = Base::CurrentInstance()) return current;
        engine::Runtime* runtime = GameState::Run();
        if (!runtime) return nullptr;
        const std::string path = ResourcePath();
        engine::GameObject* stored = runtime->Templates().TryLoad(path);
        engine::GameObject* copy = stored ? runtime->Instantiate(*stored) : nullptr;
        if (!copy) {
            Logs::LogError(Base::Prefix() + " Wrong resources path: " + path, LogColor::Red,
                           Logs::Settings().CoreLogEnable);
            return nullptr;
        }
        // Instantiate may have run the copy's Awake, which claims the slot itself; the component
        // is looked up by hand only when that did not happen.
        if (!Base::CurrentInstance()) {
            T* found = copy->GetComponentInChildren<T>(true);
            if (!found) {
                Logs::LogError(Base::Prefix() + " Component not found in object: " + copy->Name(),
                               LogColor::Red, Logs::Settings().CoreLogEnable);
                return nullptr;
            }
            Base::SetInstance(found);
        }
        return Base::CurrentInstance();
    }
};

template <class T>
class SingletonResourcesPrefabAlive : public SingletonResourcesPrefab<T> {
public:
    bool KeepAlive() const override { return true; }
};

}  // namespace Morvo
