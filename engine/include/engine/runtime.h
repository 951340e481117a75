#pragma once
// The run: owns every scene object, the frame loop, time and the engine's modules.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/run_state.h"
#include "engine/time.h"

namespace engine {

class Backend;
class Clock;
class Prefs;
class Random;
class Scheduler;
class Tweens;
class TemplateStore;
class ComponentRegistry;
class PhysicsWorld;
class Input;
class DrawList;
class SpriteStore;

struct RuntimeOptions {
    std::string assetsRoot;  // folder holding Prefabs/, Levels/, HardData/ …
    std::string dataDir;     // where prefs.json lives; empty keeps preferences in memory
    uint64_t seed = 1;
    Clock* clock = nullptr;                    // not owned; the system clock when null
    Backend* backend = nullptr;                // not owned; headless when null
    std::string appId = "org.pinfall.knight";  // the application identifier (package name)
};

// Progress of a scene loaded in the background.
struct SceneLoad {
    bool done = false;
    int sceneIndex = -1;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The run being played: the one whose frame is running, else the one last made current
    // (a new run makes itself current; a destroyed one hands over to the newest run left).
    // Engine helpers and game forwarders that take no runtime use it.
    static Runtime* Current();
    void MakeCurrent();

    // ---- objects ------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Copies an object and its children (a scene object or a template) with all stored fields.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // Loads the template at the asset path (without ".json") and places a copy; nullptr on failure.
    GameObject* InstantiateTemplate(std::string_view path, Transform* parent = nullptr);

    // Destroyed at the end of the frame (or after delay seconds of game time).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    // Destroyed at once: its OnDisable and OnDestroy run before this returns.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Root objects of every scene, the kept-alive ones included, in creation order.
    std::vector<GameObject*> Roots() const;
    GameObject* Find(std::string_view name) const;  // first active object with that name
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : Roots())
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : Roots()) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // ---- scenes -------------------------------------------------------------------------
    // Scene files by build index: asset paths of JSON lists of root templates.
    void SetSceneList(std::vector<std::string> scenePaths);
    // Replaces the current scene at the end of this frame; kept-alive objects stay.
    void LoadScene(int index);
    // The same, at once (for a boot that needs its scene before the first frame). False when
    // the index names no scene or the scene file does not load.
    bool LoadSceneNow(int index);
    // The same, done on a later frame; the callback runs once the new scene is in place.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index, std::function<void()> onDone = {});
    int ActiveSceneIndex() const { return activeScene; }

    // ---- the loop -----------------------------------------------------------------------
    // One frame: fixed steps for the time that passed, updates, delayed calls, tweens, late
    // updates, end-of-frame destruction, drawing when the backend shows something.
    void Frame(float realDeltaSeconds);
    // Frames of exactly one fixed step each until `seconds` of real time have passed.
    void RunFor(float seconds);
    void SetPaused(bool paused);  // the application went to the background (or came back)
    bool Paused() const { return paused; }
    void Quit();  // OnApplicationQuit, then everything is destroyed
    void Render();

    // ---- modules ------------------------------------------------------------------------
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    TemplateStore& Templates() { return *templates; }
    ComponentRegistry& Registry() { return *registry; }
    Scheduler& GetScheduler() { return *scheduler; }
    Tweens& GetTweens() { return *tweens; }
    Prefs& GetPrefs() { return *prefs; }
    Random& Rng() { return *rng; }
    const Clock& GetClock() const { return *clock; }
    Backend& GetBackend() { return *backend; }
    PhysicsWorld* Physics() { return physics.get(); }
    Input& GetInput() { return *input; }
    // What would otherwise be static: each run's own, destroyed after its objects.
    RunState& State() { return state; }
    SpriteStore& Sprites() { return *sprites; }
    const RuntimeOptions& Options() const { return options; }

    // Modules that start later (physics) hook into the fixed step here.
    void SetPhysics(std::unique_ptr<PhysicsWorld> world);

    // Hooks the frame loop offers to modules without a place of their own.
    using FrameHook = std::function<void()>;
    void AddFixedStepHook(FrameHook hook) { fixedHooks.push_back(std::move(hook)); }

    size_t ObjectCount() const { return objects.size(); }
    size_t RunningComponentCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class TemplateStore;

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void Activate(GameObject& object);  // Awake/OnEnable for everything newly active below it
    void Deactivate(GameObject& object);
    void ComponentEnabled(Component& c);
    void ComponentDisabled(Component& c);
    void AwakeComponent(Component& c);
    void RunStarts();
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void FreeGraveyard();
    bool DoLoadScene(int index);
    template <class F>
    void ForEachRunning(uint8_t idleBit, F&& f);

    RuntimeOptions options;
    Time time;
    double fixedAccumulator = 0;
    bool paused = false;
    int activeScene = -1;
    int sceneGeneration = 0;
    int pendingScene = -1;
    std::vector<std::string> sceneList;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> load;
        std::function<void()> onDone;
        long frame;
    };
    std::vector<AsyncLoad> asyncLoads;

    std::vector<std::unique_ptr<GameObject>> objects;  // every object of every scene
    size_t objectNulls = 0;
    // Destroyed objects wait here until the end of the frame, so no caller is left with a dead pointer.
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> graveyardComponents;
    std::vector<Component*> running;  // enabled components on active objects; null slots get compacted
    size_t runningNulls = 0;
    std::vector<ObjectId> pendingStart;
    std::vector<ObjectId> pendingDestroy;
    struct DelayedDestroy {
        ObjectId id;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy;
    std::vector<FrameHook> fixedHooks;

    std::unique_ptr<Backend> ownedBackend;
    Backend* backend = nullptr;
    std::unique_ptr<Clock> ownedClock;
    const Clock* clock = nullptr;
    std::unique_ptr<Random> rng;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<ComponentRegistry> registry;
    std::unique_ptr<TemplateStore> templates;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<Tweens> tweens;
    std::unique_ptr<Input> input;
    std::unique_ptr<DrawList> drawList;
    std::unique_ptr<SpriteStore> sprites;
    std::unique_ptr<PhysicsWorld> physics;
    RunState state;
};

}  // namespace engine
