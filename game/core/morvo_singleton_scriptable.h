/*
 * Keeps one plain data object per type in the run's state, created on the first Instance() call
 * and released by Destroy() or together with that state. SingletonScriptable starts from T's
 * default values and always yields an object. SingletonResourcesScriptable fills T from JSON text
 * first and returns null when that fails, so its callers must check. In both, Initialize runs once
 * per created object, after it has been stored.
 */
#pragma once
// The shared library's data-asset singletons: a record made in memory (SingletonScriptable) or
// read from the data file "Scriptable/{name}/{name}" (SingletonResourcesScriptable; T lists its
// stored fields with Fields(engine::Archive&)).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/game_state.h"
#include "core/morvo_logs.h"
#include "core/type_name.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/templates.h"

namespace Morvo {

template <class T>
class SingletonScriptable {
public:
    virtual ~SingletonScriptable() = default;

    static T* Instance() {
        std::unique_ptr<T>& instance = GameState::Get<Slot>().instance;
        if (!instance) {
            instance = std::make_unique<T>();
            // The slot is filled before this call, so Initialize may itself use Instance() without
            // creating a second object.
            instance->Initialize();
            Logs::Log("[SingletonScriptable][" + TypeShortName<T>() + "] Initialized.", LogColor::Green,
                      Logs::Settings().CoreLogEnable);
        }
        return instance.get();
    }
    static void Destroy() {
        std::unique_ptr<T>& instance = GameState::Get<Slot>().instance;
        if (!instance) return;
        // Moving empties the slot first; the object is freed when dying goes out of scope, after
        // the log line. Its destructor therefore never finds itself through the slot.
        auto dying = std::move(instance);
        Logs::Log("[SingletonScriptable][" + TypeShortName<T>() + "] Destroyed.", LogColor::None,
                  Logs::Settings().CoreLogEnable);
    }
    virtual void Initialize() {}

private:
    struct Slot {
        std::unique_ptr<T> instance;
    };
};

template <class T>
class SingletonResourcesScriptable {
public:
    virtual ~SingletonResourcesScriptable() = default;

    static std::string ResourcePath() {
        return engine::Format("Scriptable/{0}/{1}", TypeShortName<T>(), TypeShortName<T>());
    }

    static T* Instance() {
        std::unique_ptr<T>& instance = GameState::Get<Slot>().instance;
        if (instance) return instance.get();
        const std::string prefix = "[SingletonResourcesScriptable][" + TypeShortName<T>() + "]";
        engine::Runtime* runtime = GameState::Run();
        const std::string path = ResourcePath();
        // A missing run and a missing file both become an empty optional, so they share the error
        // branch below with text that fails to parse.
        auto text =
            runtime && runtime->Templates().Exists(path) ? runtime->Templates().ReadText(path) : std::nullopt;
        // Parsing fills a separate object, so a half-read record never reaches the slot.
        auto made = std::make_unique<T>();
        std::string error;
        // error stays empty when there was no text to read; after a parse failure, any reason
        // given is added to the log line in brackets.
        if (!text || !engine::FromJson(*text, *made, &error)) {
            Logs::LogError(
                prefix + " Wrong resources path: " + path + (error.empty() ? "" : " (" + error + ")"),
                LogColor::Red, Logs::Settings().CoreLogEnable);
            // The slot is still empty here, so the next call reads the file again.
            return nullptr;
        }
        instance = std::move(made);
        // The stored fields are already loaded, so Initialize can derive values from them.
        instance->Initialize();
        Logs::Log(prefix + " Initialized.", LogColor::Green, Logs::Settings().CoreLogEnable);
        return instance.get();
    }
    static void Destroy() {
        std::unique_ptr<T>& instance = GameState::Get<Slot>().instance;
        if (!instance) return;
        auto dying = std::move(instance);
        Logs::Log("[SingletonResourcesScriptable][" + TypeShortName<T>() + "] Destroyed.", LogColor::None,
                  Logs::Settings().CoreLogEnable);
    }
    virtual void Initialize() {}

private:
    struct Slot {
        std::unique_ptr<T> instance;
    };
};

}  // namespace Morvo
