/*
 * Drives one run of the game: it owns the objects and modules, advances time and calls the
 * components' life-cycle methods. Frame takes input, runs the fixed steps that are due, then
 * Start, Update, the scheduler, the tweens and LateUpdate, and ends with destruction, scene loads
 * and drawing. Destruction has two stages, because callers may still be walking the lists:
 * destroyed things move to a graveyard and leave null slots, and FreeGraveyard later frees them
 * and closes the gaps. Several runs can be alive at once, with one of them current.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <exception>

#include "call_out.h"
#include "draw_list.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/scheduler.h"
#include "engine/sprite_store.h"
#include "engine/templates.h"
#include "engine/tween.h"

namespace engine {

namespace {
Runtime* current = nullptr;
// Every run alive, oldest first, so a destroyed current run can hand over to one that exists.
std::vector<Runtime*>& LiveRuns() {
    // Built on first use, so it is ready however early a run is made.
    static std::vector<Runtime*> runs;
    return runs;
}

// A frame (or another entry point) makes its run current for its length, so game code reached
// from it finds its own run even while another run is the one most recently made current.
class CurrentScope {
public:
    explicit CurrentScope(Runtime* run) : previous(current) { current = run; }
    ~CurrentScope() {
        auto& live = LiveRuns();
        // The earlier run may have been destroyed in the meantime, and restoring it would leave a
        // dangling pointer. A null one is not in the list either, so current then stays as it is.
        current = std::find(live.begin(), live.end(), previous) != live.end() ? previous : current;
    }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Runtime* previous;
};

// Life-cycle calls in this file pass through here, so CallOut gets the component and the method's
// name with each.
template <class F>
void Guarded(Component& c, const char* what, F&& f) {
    CallOut(c, what, std::forward<F>(f));
}
}  // namespace

Runtime* Runtime::Current() {
    return current;
}

void Runtime::MakeCurrent() {
    current = this;
}

const Time& GameTime() {
    // Static, so the reference handed out without a run stays valid.
    static const Time none;
    return current ? current->GetTime() : none;
}

void SetTimeScale(float scale) {
    // A negative scale becomes 0, which keeps game time from running backwards.
    if (current) current->GetTime().timeScale = scale < 0 ? 0 : scale;
}

Runtime::Runtime(RuntimeOptions o) : options(std::move(o)) {
    // Listed and made current before the modules are built, so code reached from their
    // constructors already finds this run.
    LiveRuns().push_back(this);
    current = this;
    // A backend or clock passed in stays the caller's and must outlive its use here; one made here
    // is held by the owned pointer.
    if (options.backend) {
        backend = options.backend;
    } else {
        ownedBackend = MakeHeadlessBackend();
        backend = ownedBackend.get();
    }
    if (options.clock) {
        clock = options.clock;
    } else {
        ownedClock = std::make_unique<SystemClock>();
        clock = ownedClock.get();
    }
    rng = std::make_unique<Random>(options.seed);
    prefs =
        std::make_unique<Prefs>(options.dataDir.empty() ? std::string{} : options.dataDir + "/prefs.json");
    prefs->Load();
    registry = std::make_unique<ComponentRegistry>();
    RegisterEngineComponents(*registry);
    templates = std::make_unique<TemplateStore>(*this, options.assetsRoot);
    scheduler = std::make_unique<Scheduler>(*this);
    tweens = std::make_unique<Tweens>(*this);
    input = std::make_unique<Input>(*this);
    // Needs the template store, so it has to be built after it.
    drawList = std::make_unique<DrawList>(*templates);
    sprites = std::make_unique<SpriteStore>(options.assetsRoot);
    // Every run has a world, so game code never checks for one.
    physics = std::make_unique<PhysicsWorld>(*this);
}

Runtime::~Runtime() {
    {
        // OnDestroy code must find this run as the current one, even if another was made current
        // since.
        CurrentScope scope(this);
        // Everything goes through its OnDisable/OnDestroy while the modules still exist.
        for (GameObject* root : Roots()) DestroyNow(*root);
        graveyardComponents.clear();
        graveyard.clear();
        objects.clear();
        // The run's own state outlives its objects (their OnDestroy may still reach it) and goes
        // before the modules it may call into.
        state.Clear();
        // Still inside the scope, so anything these destructors reach also sees this run as
        // current.
        physics.reset();
        tweens.reset();
        scheduler.reset();
        templates.reset();
    }
    auto& live = LiveRuns();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The youngest surviving run takes over, or none if this was the last.
    if (current == this) current = live.empty() ? nullptr : live.back();
}

void Runtime::SetPhysics(std::unique_ptr<PhysicsWorld> world) {
    physics = std::move(world);
}

// ---- objects --------------------------------------------------------------------------------

GameObject* Runtime::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    // Ties the object to the scene load it was made under.
    raw->sceneHandle = sceneGeneration;
    // The slot must equal the object's index in the list: DestroyNow uses it to find the owning
    // pointer without a search, and FreeGraveyard renumbers it.
    raw->slot = objects.size();
    objects.push_back(std::move(object));
    return raw;
}

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    GameObject* o = Adopt(std::make_unique<GameObject>(*this, std::move(name)));
    if (parent) o->transform.SetParent(parent, false);
    // Comes after parenting, because whether the object is active depends on its parents.
    o->UpdateActiveInHierarchy();
    return o;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // Clone hands the objects it makes to Adopt, so this run owns them before the copy is parented
    // or activated.
    GameObject* copy = TemplateStore::Clone(
        *this, original, [this](std::unique_ptr<GameObject> o) { return Adopt(std::move(o)); });
    if (!copy) return nullptr;
    if (parent) copy->transform.SetParent(parent, worldPositionStays);
    copy->UpdateActiveInHierarchy();
    return copy;
}

GameObject* Runtime::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                 Transform* parent) {
    GameObject* copy = TemplateStore::Clone(
        *this, original, [this](std::unique_ptr<GameObject> o) { return Adopt(std::move(o)); });
    if (!copy) return nullptr;
    if (parent) copy->transform.SetParent(parent, false);
    // Set after parenting, so the given place and rotation are not shifted by the parent;
    // activation follows once the pose is final.
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(rotation);
    copy->UpdateActiveInHierarchy();
    return copy;
}

GameObject* Runtime::InstantiateTemplate(std::string_view path, Transform* parent) {
    GameObject* t = templates->Load(path);
    return t ? Instantiate(*t, parent, false) : nullptr;
}

void Runtime::Destroy(GameObject* object, float delay) {
    if (!object || object->Destroyed()) return;
    if (object->isTemplate) {
        Log::Warning("[Engine] A template cannot be destroyed: " + object->name);
        return;
    }
    if (delay > 0) {
        // An id is queued, not a pointer, since the object may be gone by then. Due time is in
        // scaled game time: a delay of 3 asked for at 12 falls due at 15, and a pause holds it up.
        delayedDestroy.push_back({object->Id(), time.time + delay});
        return;
    }
    // Marked at once, but OnDisable and OnDestroy wait for the next FlushDestroyed.
    object->destroyPending = true;
    pendingDestroy.push_back(object->Id());
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroyed) return;
    // Components carry no pending mark, so one may be queued twice; DestroyComponentNow ignores
    // one already destroyed.
    pendingDestroy.push_back(component->Id());
}

void Runtime::DestroyImmediate(GameObject* object) {
    // A pending object passes this test, so it can still be destroyed at once.
    if (!object || object->destroyed || object->isTemplate) return;
    DestroyNow(*object);
}

void Runtime::DestroyImmediate(Component* component) {
    if (!component || component->destroyed) return;
    DestroyComponentNow(*component);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isTemplate) return;
    GameObject* root = object;
    while (root->Parent()) root = root->Parent();
    root->keptAlive = true;
}

std::vector<GameObject*> Runtime::Roots() const {
    std::vector<GameObject*> out;
    // Slots of destroyed objects are null until FreeGraveyard closes them, hence the null test in
    // each of these searches.
    for (auto& o : objects)
        if (o && !o->destroyed && !o->Parent()) out.push_back(o.get());
    return out;
}

GameObject* Runtime::Find(std::string_view name) const {
    // Inactive objects are not found, and among equal names the one created first wins.
    for (auto& o : objects)
        if (o && !o->destroyed && o->activeInHierarchy && o->name == name) return o.get();
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (auto& o : objects)
        if (o && !o->destroyed && o->activeInHierarchy && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (o && !o->destroyed && o->activeInHierarchy && o->tag == tag) out.push_back(o.get());
    return out;
}

size_t Runtime::RunningComponentCount() const {
    // Disabled components leave nulls behind: 10 entries with 3 nulls means 7 running.
    return running.size() - runningNulls;
}

// ---- life-cycle -----------------------------------------------------------------------------

void Runtime::AwakeComponent(Component& c) {
    if (c.awoken || c.destroyed) return;
    // Set before the call, so an Awake that leads back here does not run twice.
    c.awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
}

void Runtime::ComponentEnabled(Component& c) {
    if (c.updateSlot >= 0 || c.destroyed) return;
    // The slot is filled before OnEnable runs, so a component that disables itself there is
    // properly taken out again.
    c.updateSlot = static_cast<int32_t>(running.size());
    running.push_back(&c);
    drawList->Join(c);
    if (!c.started) pendingStart.push_back(c.Id());
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Runtime::ComponentDisabled(Component& c) {
    if (c.updateSlot < 0) return;
    // Nulled, not erased, because a pass may be walking the list by index and the other slots must
    // stay put.
    running[c.updateSlot] = nullptr;
    // Cleared before OnDisable, so disabling again from inside it does nothing.
    c.updateSlot = -1;
    ++runningNulls;
    drawList->Leave(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::RunStarts() {
    // Start may enable further components; they join this same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        // Looked up by id, since an earlier Start may have destroyed it.
        auto* c = static_cast<Component*>(Object::Find(pendingStart[i]));
        // A component disabled before its Start is passed over; enabling it queues it again. If it
        // is queued twice, the started flag stops the second call.
        if (!c || c->started || c->updateSlot < 0) continue;
        c->started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    pendingStart.clear();
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c.destroyed) return;
    // Must come before the destroyed mark and the release of the id, so OnDisable still sees a
    // whole component.
    if (c.updateSlot >= 0) ComponentDisabled(c);
    c.destroyed = true;
    // A component that never had Awake gets no OnDestroy.
    if (c.awoken) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.ReleaseId();
    GameObject& owner = *c.owner;
    auto it = std::find_if(owner.components.begin(), owner.components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != owner.components.end()) {
        // The component may be destroying itself and still be on the call stack, so its memory is
        // kept until FreeGraveyard.
        graveyardComponents.push_back(std::move(*it));
        owner.components.erase(it);
    }
}

void Runtime::DestroyNow(GameObject& o) {
    if (o.destroyed) return;
    Ref<GameObject> self(&o);
    // Disable first, so a component's OnDestroy finds its siblings already quiet.
    if (o.activeInHierarchy) {
        o.activeInHierarchy = false;
        // Walked by index, because OnDisable may change the component list.
        for (size_t i = 0; i < o.components.size(); ++i)
            if (o.components[i]->updateSlot >= 0) ComponentDisabled(*o.components[i]);
        // Held as Refs, since disabling one child can destroy another.
        std::vector<Ref<GameObject>> kids;
        for (Transform* t : o.transform.children) kids.emplace_back(t->owner);
        for (auto& k : kids)
            if (GameObject* g = k.Get()) g->UpdateActiveInHierarchy();
    }
    o.destroyed = true;
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component& c = *o.components[i];
        if (c.destroyed) continue;
        // Marked before OnDestroy, so a Destroy call from inside it returns early.
        c.destroyed = true;
        if (c.updateSlot >= 0) ComponentDisabled(c);
        if (c.awoken) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    // A copy, because each child takes itself off this object's list as it is destroyed. Children
    // go after the parent's own OnDestroy calls.
    std::vector<Transform*> kids = o.transform.children;
    for (Transform* t : kids) DestroyNow(*t->owner);
    // Ids are released after the children are done, so their OnDestroy can still look up the
    // parent's components.
    for (auto& c : o.components) c->ReleaseId();
    if (o.transform.parent) {
        o.transform.parent->DropChild(&o.transform);
        o.transform.parent = nullptr;
    }
    o.transform.children.clear();
    o.ReleaseId();
    // Moving the pointer out leaves a null slot, which keeps the indices of later objects valid;
    // the check makes sure the slot is really this object's.
    if (o.slot < objects.size() && objects[o.slot].get() == &o) {
        graveyard.push_back(std::move(objects[o.slot]));
        ++objectNulls;
    }
}

void Runtime::FlushDestroyed() {
    if (!delayedDestroy.empty()) {
        for (auto& d : delayedDestroy)
            if (d.at <= time.time)
                if (auto* g = dynamic_cast<GameObject*>(Object::Find(d.id))) Destroy(g);
        // Besides the due entries, those whose object has already gone some other way are dropped.
        std::erase_if(delayedDestroy,
                      [&](const DelayedDestroy& d) { return d.at <= time.time || !Object::Find(d.id); });
    }
    // Destroying may queue more destruction (OnDestroy calling Destroy): drain until empty.
    while (!pendingDestroy.empty()) {
        std::vector<ObjectId> batch;
        // Swapped out first, so destruction queued meanwhile goes into a fresh list and not the
        // one being walked.
        batch.swap(pendingDestroy);
        for (ObjectId id : batch) {
            // Looked up one at a time, since destroying a parent earlier in the batch also takes
            // its children.
            Object* obj = Object::Find(id);
            if (auto* g = dynamic_cast<GameObject*>(obj))
                DestroyNow(*g);
            else if (auto* c = dynamic_cast<Component*>(obj))
                DestroyComponentNow(*c);
        }
    }
}

// Call only when no pass is walking the lists: it frees memory and shifts slots.
void Runtime::FreeGraveyard() {
    graveyardComponents.clear();
    graveyard.clear();
    if (objectNulls) {
        std::erase_if(objects, [](const std::unique_ptr<GameObject>& p) { return !p; });
        // With A, null, C in the list, C moves from index 2 to 1, and its slot must follow.
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->slot = i;
        objectNulls = 0;
    }
    if (runningNulls) {
        std::erase(running, nullptr);
        for (size_t i = 0; i < running.size(); ++i) running[i]->updateSlot = static_cast<int32_t>(i);
        runningNulls = 0;
    }
}

// ---- scenes ---------------------------------------------------------------------------------

void Runtime::SetSceneList(std::vector<std::string> scenePaths) {
    sceneList = std::move(scenePaths);
}

void Runtime::LoadScene(int index) {
    // Only noted here; Frame loads it after the updates, and the last of several calls wins.
    pendingScene = index;
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(int index, std::function<void()> onDone) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneIndex = index;
    // The frame number holds the load back to a later frame: asked for during frame 7, it runs
    // near the end of frame 8.
    asyncLoads.push_back({load, std::move(onDone), time.frameCount});
    return load;
}

bool Runtime::LoadSceneNow(int index) {
    CurrentScope scope(this);
    const bool ok = DoLoadScene(index);
    FlushDestroyed();
    return ok;
}

bool Runtime::DoLoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(sceneList.size())) {
        Log::Error("[Engine] No scene with build index " + std::to_string(index));
        return false;
    }
    // Loaded before the old scene is torn down, so a failure leaves that scene running.
    GameObject* scene = templates->Load(sceneList[index]);
    if (!scene) return false;
    for (GameObject* root : Roots())
        if (!root->keptAlive) DestroyNow(*root);
    // Raised between teardown and creation, so new objects get the new number while kept ones hold
    // their old one.
    ++sceneGeneration;
    activeScene = index;
    // A scene file is a template whose children are the scene's root objects.
    std::vector<const GameObject*> roots;
    for (Transform* t : scene->transform.children) roots.push_back(t->owner);
    // Each root is cloned and activated before the next one is cloned.
    for (const GameObject* r : roots) Instantiate(*r);
    return true;
}

// ---- the loop -------------------------------------------------------------------------------

template <class F>
void Runtime::ForEachRunning(uint8_t idleBit, F&& f) {
    // Components enabled during the pass wait for the next one (they have not started yet).
    const size_t n = running.size();
    for (size_t i = 0; i < n; ++i) {
        // Null means disabled earlier, perhaps during this very pass. The list may grow meanwhile
        // but must not shrink, or the fixed count would run past its end.
        Component* c = running[i];
        if (c && c->started && !(c->idle & idleBit)) f(*c);
    }
}

void Runtime::Frame(float realDelta) {
    CurrentScope scope(this);
    if (realDelta < 0) realDelta = 0;
    time.unscaledDeltaTime = realDelta;
    // A real 0.02 at scale 0.5 gives 0.01. Paused frames still run Update, with a delta of 0,
    // while unscaled time goes on.
    time.deltaTime = paused ? 0.0f : realDelta * time.timeScale;
    time.unscaledTime += realDelta;
    time.realtimeSinceStartup += realDelta;
    time.time += time.deltaTime;
    ++time.frameCount;

    input->BeginFrame();

    fixedAccumulator += time.deltaTime;
    // A frame never runs more than a quarter second of physics, so a stall cannot snowball.
    fixedAccumulator = std::min(fixedAccumulator, 0.25);
    // With a step of 0.02, 0.05 saved up gives two steps and carries 0.01 over. The small margin
    // stops rounding from delaying a step that is due.
    while (fixedAccumulator >= time.fixedDeltaTime - 1e-7) {
        fixedAccumulator -= time.fixedDeltaTime;
        // Repeated for each step, so a component enabled in the last one has its Start before its
        // first FixedUpdate.
        RunStarts();
        time.inFixedStep = true;
        ForEachRunning(Component::kIdleFixedUpdate,
                       [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        scheduler->FixedTick(time);
        for (auto& hook : fixedHooks) CallOut("Runtime", "FixedStepHook", hook);
        // Runs after FixedUpdate and the hooks, so forces they apply count in this same step.
        if (physics) physics->Step(time.fixedDeltaTime);
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = false;
        FlushDestroyed();
    }

    // Needed again, as a short frame may have had no fixed step at all.
    RunStarts();
    ForEachRunning(Component::kIdleUpdate, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    // Placed before LateUpdate, so that pass sees what scheduled work and tweens have changed.
    scheduler->Tick(time);
    tweens->Tick(time);
    ForEachRunning(Component::kIdleLateUpdate,
                   [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });

    FlushDestroyed();
    if (pendingScene >= 0) {
        int index = pendingScene;
        // Cleared before loading, so a load requested by the new scene's Awake is kept for the
        // next frame.
        pendingScene = -1;
        DoLoadScene(index);
    }
    if (!asyncLoads.empty()) {
        // Due loads are moved out first: loading runs game code that may queue more, which would
        // upset a walk over the list.
        std::vector<AsyncLoad> due;
        for (auto it = asyncLoads.begin(); it != asyncLoads.end();) {
            if (it->frame < time.frameCount) {
                due.push_back(std::move(*it));
                it = asyncLoads.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& a : due) {
            DoLoadScene(a.load->sceneIndex);
            // Set before the callback, which can therefore already read it.
            a.load->done = true;
            if (a.onDone) CallOut("Runtime", "LoadSceneAsync", a.onDone);
        }
    }
    // Catches what the scene loads and their callbacks have queued.
    FlushDestroyed();
    FreeGraveyard();
    if (backend->Visible()) Render();
}

void Runtime::RunFor(float seconds) {
    const float step = time.fixedDeltaTime;
    // Rounded to whole frames: 1 second at a step of 0.02 is 50 frames, and 0.025 seconds is 1.
    long frames = std::lround(seconds / step);
    for (long i = 0; i < frames; ++i) Frame(step);
}

void Runtime::SetPaused(bool value) {
    // Components hear only of real changes, not of a repeated value.
    if (paused == value) return;
    CurrentScope scope(this);
    paused = value;
    // Both loops go by index and read the size anew, because a handler may create objects or add
    // components.
    for (size_t k = 0; k < objects.size(); ++k) {
        GameObject* o = objects[k].get();
        if (!o || o->destroyed || !o->activeInHierarchy) continue;
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            if (c.updateSlot >= 0) Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(value); });
        }
    }
}

void Runtime::Quit() {
    CurrentScope scope(this);
    for (size_t k = 0; k < objects.size(); ++k) {
        GameObject* o = objects[k].get();
        if (!o || o->destroyed || !o->activeInHierarchy) continue;
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            if (c.updateSlot >= 0) Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
        }
    }
    // Starts once the quit handlers have all run, so they still find the other objects in place.
    // The modules stay until the destructor.
    for (GameObject* root : Roots()) DestroyNow(*root);
    FreeGraveyard();
}

}  // namespace engine
