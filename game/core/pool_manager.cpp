/*
 * Lends out copies of templates and takes them back for reuse, using two maps keyed by object id:
 * pooledObjects holds the waiting copies of each template, spawnedObjects the template of each
 * handed-out copy. Spawn moves a copy from the first to the second, or makes one when none waits;
 * RecycleInto moves it back. A template without an entry in pooledObjects gets plain, untracked
 * copies, which Recycle(obj) destroys, so CreatePool normally comes first.
 */
#include "core/pool_manager.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/transform.h"

using engine::GameObject;
using engine::ObjectId;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

void PoolManager::Fields(engine::Archive& a) {
    a.Field("startupPoolMode", startupPoolMode);
    a.Field("startupPools", startupPools);
}

// Replaces the base class's Awake without calling it, so it takes the slot, marks the object as
// kept and calls OnAwake itself.
void PoolManager::Awake() {
    PoolManager* existing = CurrentInstance();
    if (existing && existing != this) {
        // Pools a later scene asks for still get made, by the pool already in charge.
        const std::vector<StartupPool> handed = startupPools;
        existing->startupPools.insert(existing->startupPools.end(), handed.begin(), handed.end());
        // If the pool in charge has not made its start-up pools yet, the entries just appended are
        // made with the rest; otherwise that one-time pass is over and they must be made here.
        if (existing->startupPoolsCreated)
            for (const StartupPool& p : handed) existing->CreatePool(p.prefab.Get(), p.size);
        GetGameObject().GetRuntime().DestroyImmediate(&GetGameObject());
        return;
    }
    SetInstance(this);
    MarkKeepAlive();
    if (startupPoolMode == StartupPoolMode::Awake) CreateStartupPools();
    OnAwake();
}

void PoolManager::Start() {
    if (startupPoolMode == StartupPoolMode::Start) CreateStartupPools();
}

void PoolManager::CreateStartupPools() {
    if (startupPoolsCreated) return;
    // Set before the loop: entries handed over while it runs are not in the copied list below, and
    // Awake makes them at once only if it sees this flag.
    startupPoolsCreated = true;
    // Copied: making a pool runs the copies' code, which may add start-up pools of its own.
    const std::vector<StartupPool> pools = startupPools;
    for (const StartupPool& p : pools) CreatePool(p.prefab.Get(), p.size);
}

void PoolManager::CreatePool(GameObject* prefab, int initialPoolSize) {
    if (!prefab || pooledObjects.count(prefab->Id())) return;
    // The entry is created even for size 0, and its presence alone makes Spawn track this
    // template's copies. Being in a std::map, the list stays put if code run by Instantiate adds
    // other pools.
    CopyList& list = pooledObjects[prefab->Id()];
    if (initialPoolSize < 1) return;
    // Copies of an inactive template are made inactive, so none of them runs before it is spawned.
    engine::Ref<GameObject> keep(prefab);
    const bool wasActive = prefab->ActiveSelf();
    prefab->SetActive(false);
    engine::Runtime& runtime = GetGameObject().GetRuntime();
    // The template is tested each round because code run while copying may destroy it.
    while (static_cast<int>(list.size()) < initialPoolSize && keep) {
        GameObject* copy = runtime.Instantiate(*prefab, &GetTransform());
        if (!copy) break;
        list.push_back(copy);
    }
    if (keep) prefab->SetActive(wasActive);
}

// Position and rotation are local to the parent. With an unrotated, unscaled parent at (10, 0, 0)
// and position (2, 0, 0), the copy is made at (12, 0, 0) and then given local position (2, 0, 0).
GameObject* PoolManager::MakeCopy(GameObject& prefab, Transform* parent, Vec3 position, Quat rotation) {
    // Placed before the copy wakes up, so its own start-up code sees where it is.
    const Vec3 worldPosition = parent ? parent->TransformPoint(position) : position;
    const Quat worldRotation = parent ? parent->Rotation() * rotation : rotation;
    GameObject* copy = GetGameObject().GetRuntime().Instantiate(prefab, worldPosition, worldRotation, parent);
    if (!copy) return nullptr;
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
    return copy;
}

GameObject* PoolManager::Spawn(GameObject* prefab, Transform* parent, Vec3 position, Quat rotation) {
    if (!prefab) return nullptr;
    const ObjectId prefabId = prefab->Id();
    auto found = pooledObjects.find(prefabId);
    if (found == pooledObjects.end()) return MakeCopy(*prefab, parent, position, rotation);

    CopyList& list = found->second;
    while (!list.empty()) {
        GameObject* obj = list.front().Get();
        // Taken off the list before activation, so a Spawn called from the copy's own code cannot
        // get the same one.
        list.pop_front();
        if (!obj || obj->Destroyed()) continue;
        Transform& t = obj->GetTransform();
        t.SetParent(parent, false);
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        obj->SetActive(true);
        NoteSpawned(*obj, prefabId);
        return obj;
    }
    // The pool grows on demand: with 2 waiting copies, a third Spawn makes a new one, and
    // recycling all three leaves 3 in the list.
    GameObject* obj = MakeCopy(*prefab, parent, position, rotation);
    if (obj) NoteSpawned(*obj, prefabId);
    return obj;
}

void PoolManager::NoteSpawned(GameObject& copy, ObjectId prefab) {
    // The first sweep comes at 256 notes. If 200 survive, the next waits for 400; if 100 survive,
    // for max(256, 200) = 256.
    if (spawnedObjects.size() >= forgetAt) {
        std::erase_if(spawnedObjects, [](const auto& entry) {
            const engine::Object* o = engine::Object::Find(entry.first);
            return !o || static_cast<const GameObject*>(o)->Destroyed();
        });
        // Doubling keeps the sweeps' cost a constant share of the spawning.
        forgetAt = std::max<size_t>(256, 2 * spawnedObjects.size());
    }
    spawnedObjects[copy.Id()] = prefab;
}

GameObject* PoolManager::Spawn(GameObject* prefab, Vec3 position, Quat rotation) {
    return Spawn(prefab, nullptr, position, rotation);
}
GameObject* PoolManager::Spawn(GameObject* prefab, Transform* parent, Vec3 position) {
    return Spawn(prefab, parent, position, Quat::Identity());
}
GameObject* PoolManager::Spawn(GameObject* prefab, Transform* parent) {
    return Spawn(prefab, parent, Vec3::Zero(), Quat::Identity());
}
GameObject* PoolManager::Spawn(GameObject* prefab, Vec3 position) {
    return Spawn(prefab, nullptr, position, Quat::Identity());
}
GameObject* PoolManager::Spawn(GameObject* prefab) {
    return Spawn(prefab, nullptr, Vec3::Zero(), Quat::Identity());
}

void PoolManager::DestroyObject(GameObject* obj) {
    if (obj) GetGameObject().GetRuntime().Destroy(obj);
}

void PoolManager::Recycle(GameObject* obj) {
    if (!obj) return;
    auto found = spawnedObjects.find(obj->Id());
    if (found == spawnedObjects.end()) {
        DestroyObject(obj);
        return;
    }
    RecycleInto(*obj, found->second);
}

// Naming the template skips the lookup, so even an object the pool never handed out joins that
// template's list, which is created if there was none.
void PoolManager::Recycle(GameObject* obj, GameObject* prefab) {
    if (!obj) return;
    if (!prefab) {
        Recycle(obj);
        return;
    }
    RecycleInto(*obj, prefab->Id());
}

void PoolManager::RecycleInto(GameObject& obj, ObjectId prefab) {
    if (obj.Destroyed()) {
        spawnedObjects.erase(obj.Id());
        return;
    }
    pooledObjects[prefab].push_back(&obj);
    spawnedObjects.erase(obj.Id());
    // Waiting copies sit under the pool's object, which is kept through scene loads, so they can
    // outlast the scene they were used in.
    obj.GetTransform().SetParent(&GetTransform(), true);
    obj.SetActive(false);
}

std::vector<std::pair<GameObject*, ObjectId>> PoolManager::SpawnedOf(const ObjectId* prefab) const {
    std::vector<std::pair<GameObject*, ObjectId>> out;
    for (const auto& [copy, from] : spawnedObjects) {
        if (prefab && !(from == *prefab)) continue;
        auto* obj = dynamic_cast<GameObject*>(engine::Object::Find(copy));
        if (obj && !obj->Destroyed()) out.emplace_back(obj, from);
    }
    return out;
}

void PoolManager::RecycleAll(GameObject* prefab) {
    if (!prefab) return;
    const ObjectId id = prefab->Id();
    // RecycleInto erases from spawnedObjects, so the loop runs over SpawnedOf's separate vector;
    // looping over the map itself would leave an invalid iterator.
    for (auto& [obj, from] : SpawnedOf(&id)) RecycleInto(*obj, from);
    // Copies destroyed elsewhere have nothing left to recycle.
    std::erase_if(spawnedObjects,
                  [&](const auto& e) { return e.second == id && !engine::Object::Find(e.first); });
}

void PoolManager::RecycleAll() {
    for (auto& [obj, from] : SpawnedOf(nullptr)) RecycleInto(*obj, from);
    std::erase_if(spawnedObjects, [](const auto& e) { return !engine::Object::Find(e.first); });
}

// Only the notes are consulted, so a copy made for a template without a pool gives false.
bool PoolManager::IsSpawned(const GameObject* obj) const {
    return obj && spawnedObjects.count(obj->Id());
}

int PoolManager::CountPooled(const GameObject* prefab) const {
    if (!prefab) return 0;
    auto found = pooledObjects.find(prefab->Id());
    return found == pooledObjects.end() ? 0 : static_cast<int>(found->second.size());
}

int PoolManager::CountSpawned(const GameObject* prefab) const {
    if (!prefab) return 0;
    const ObjectId id = prefab->Id();
    return static_cast<int>(SpawnedOf(&id).size());
}

int PoolManager::CountAllPooled() const {
    int total = 0;
    for (const auto& [prefab, list] : pooledObjects) total += static_cast<int>(list.size());
    return total;
}

std::vector<GameObject*>& PoolManager::GetPooled(const GameObject* prefab, std::vector<GameObject*>& list,
                                                 bool appendList) const {
    if (!appendList) list.clear();
    if (!prefab) return list;
    auto found = pooledObjects.find(prefab->Id());
    if (found == pooledObjects.end()) return list;
    // References that no longer resolve are left out, so the result can be shorter than
    // CountPooled, which counts list entries.
    for (const auto& ref : found->second)
        if (GameObject* obj = ref.Get()) list.push_back(obj);
    return list;
}

std::vector<GameObject*> PoolManager::GetPooled(const GameObject* prefab) const {
    std::vector<GameObject*> list;
    GetPooled(prefab, list, false);
    return list;
}

std::vector<GameObject*>& PoolManager::GetSpawned(const GameObject* prefab, std::vector<GameObject*>& list,
                                                  bool appendList) const {
    if (!appendList) list.clear();
    if (!prefab) return list;
    const ObjectId id = prefab->Id();
    for (auto& [obj, from] : SpawnedOf(&id)) list.push_back(obj);
    return list;
}

std::vector<GameObject*> PoolManager::GetSpawned(const GameObject* prefab) const {
    std::vector<GameObject*> list;
    GetSpawned(prefab, list, false);
    return list;
}

void PoolManager::DestroyPooled(GameObject* prefab) {
    if (!prefab) return;
    auto found = pooledObjects.find(prefab->Id());
    if (found == pooledObjects.end()) return;
    // Moved out so that code run by the destruction cannot disturb the loop by changing the pool.
    // The entry stays, emptied, so later spawns of the template are still tracked.
    CopyList copies = std::move(found->second);
    found->second.clear();
    for (const auto& ref : copies) DestroyObject(ref.Get());
}

void PoolManager::DestroyAll(GameObject* prefab) {
    RecycleAll(prefab);
    DestroyPooled(prefab);
}
