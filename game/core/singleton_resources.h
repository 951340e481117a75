/*
 * Returns the one T in use, building it when there is none. A live instance is handed back at
 * once; otherwise the template is found by T's short name, copied into the scene, and the
 * component on the copy becomes the instance that SingletonMono holds. With no current run the
 * result is nullptr without a log line, while a missing template, copy or component is logged
 * first, so callers must check what they get.
 */
#pragma once
// A scene singleton copied from its stored template, "Prefabs/{name}/{name}", on first use.
#include <string>

#include "core/singleton_mono.h"
#include "engine/templates.h"

template <class T>
class SingletonResources : public SingletonMono<T> {
public:
    static std::string PrefabPath() {
        return engine::Format("Prefabs/{0}/{1}", TypeShortName<T>(), TypeShortName<T>());
    }

    static T* Instance() {
        if (T* current = SingletonMono<T>::CurrentInstance()) return current;
        engine::Runtime* runtime = GameState::Run();
        if (!runtime) return nullptr;
        const std::string path = PrefabPath();
        // Probing keeps the missing-file case to the one line below.
        engine::GameObject* stored = runtime->Templates().TryLoad(path);
        if (!stored) {
            Logs::LogErrorFormat("[{0}] Wrong resources path: {1}!", TypeShortName<T>(), path);
            return nullptr;
        }
        engine::GameObject* copy = runtime->Instantiate(*stored);
        if (!copy) {
            Logs::LogErrorFormat("[{0}] Wrong resources path: {1}!", TypeShortName<T>(), path);
            return nullptr;
        }
        // Asked again because the instance may have been set while the copy was being made; that
        // one then wins and the search is skipped.
        if (!SingletonMono<T>::CurrentInstance()) {
            T* found = copy->GetComponentInChildren<T>(true);
            if (!found) {
                Logs::LogErrorFormat("[{0}] Component not found in object: {1}", TypeShortName<T>(),
                                     copy->Name());
                return nullptr;
            }
            SingletonMono<T>::SetInstance(found);
        }
        return SingletonMono<T>::CurrentInstance();
    }
};

// The same, kept through scene loads.
template <class T>
class SingletonResourcesAlive : public SingletonResources<T> {
protected:
    bool KeptAcrossScenes() const override { return true; }
};
