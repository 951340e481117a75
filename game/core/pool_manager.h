#pragma once
// Short-lived objects (arrows, explosions, coins, particles) are taken from here instead of
// being made and destroyed each time. For every template it keeps the inactive copies, parented
// under the pool's own object, and remembers which template each handed-out copy came from.
// Templates are stored templates or any scene object, compared by identity.
//
// A copy is either waiting in its template's list (inactive, under the pool) or handed out
// (active, where the caller put it), never both. A copy destroyed by someone else is skipped when
// met in a list and no longer counts as handed out.
#include <concepts>
#include <deque>
#include <map>
#include <vector>

#include "core/singleton_free.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/serialize.h"

class PoolManager : public SingletonFreeAlive<PoolManager> {
    ENGINE_COMPONENT(PoolManager)
public:
    enum class StartupPoolMode {
        Awake = 0,        // when the pool component is created
        Start = 1,        // when it first runs
        CallManually = 2  // only through CreateStartupPools()
    };

    struct StartupPool {
        int size = 0;
        engine::Ref<engine::GameObject> prefab;
        void Fields(engine::Archive& a) {
            a.Field("size", size);
            a.Field("prefab", prefab);
        }
    };

    void Fields(engine::Archive& a) override;

    // Does nothing without a template or when the template already has a pool.
    void CreatePool(engine::GameObject* prefab, int initialPoolSize = 0);
    void CreateStartupPools();

    // Position and rotation are local to the parent (world values without one).
    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Transform* parent, engine::Vec3 position,
                              engine::Quat rotation);
    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Vec3 position, engine::Quat rotation);
    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Transform* parent, engine::Vec3 position);
    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Transform* parent);
    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Vec3 position);
    engine::GameObject* Spawn(engine::GameObject* prefab);

    // An object the pool did not hand out is destroyed.
    void Recycle(engine::GameObject* obj);
    void Recycle(engine::GameObject* obj, engine::GameObject* prefab);
    void RecycleAll(engine::GameObject* prefab);
    void RecycleAll();

    bool IsSpawned(const engine::GameObject* obj) const;
    int CountPooled(const engine::GameObject* prefab) const;
    int CountSpawned(const engine::GameObject* prefab) const;
    int CountAllPooled() const;

    // Fill list (cleared first unless appendList) with the waiting or the handed-out copies.
    std::vector<engine::GameObject*>& GetPooled(const engine::GameObject* prefab,
                                                std::vector<engine::GameObject*>& list,
                                                bool appendList = false) const;
    std::vector<engine::GameObject*> GetPooled(const engine::GameObject* prefab) const;
    std::vector<engine::GameObject*>& GetSpawned(const engine::GameObject* prefab,
                                                 std::vector<engine::GameObject*>& list,
                                                 bool appendList = false) const;
    std::vector<engine::GameObject*> GetSpawned(const engine::GameObject* prefab) const;

    void DestroyPooled(engine::GameObject* prefab);
    // Recycles the handed-out copies first, then destroys every copy.
    void DestroyAll(engine::GameObject* prefab);

    // The same operations on a component's object; Spawn hands back the copy's component.
    template <class T>
    requires std::derived_from<T, engine::Component>
    void CreatePool(T* prefab, int initialPoolSize = 0) { CreatePool(ObjectOf(prefab), initialPoolSize); }
    template <class T>
    requires std::derived_from<T, engine::Component> T* Spawn(T* prefab, engine::Transform* parent,
                                                              engine::Vec3 position, engine::Quat rotation) {
        return ComponentOf<T>(Spawn(ObjectOf(prefab), parent, position, rotation));
    }
    template <class T>
    requires std::derived_from<T, engine::Component> T* Spawn(T* prefab, engine::Vec3 position,
                                                              engine::Quat rotation) {
        return ComponentOf<T>(Spawn(ObjectOf(prefab), position, rotation));
    }
    template <class T>
    requires std::derived_from<T, engine::Component> T* Spawn(T* prefab, engine::Transform* parent,
                                                              engine::Vec3 position) {
        return ComponentOf<T>(Spawn(ObjectOf(prefab), parent, position));
    }
    template <class T>
    requires std::derived_from<T, engine::Component> T* Spawn(T* prefab, engine::Transform* parent) {
        return ComponentOf<T>(Spawn(ObjectOf(prefab), parent));
    }
    template <class T>
    requires std::derived_from<T, engine::Component> T* Spawn(T* prefab, engine::Vec3 position) {
        return ComponentOf<T>(Spawn(ObjectOf(prefab), position));
    }
    template <class T>
    requires std::derived_from<T, engine::Component> T* Spawn(T* prefab) {
        return ComponentOf<T>(Spawn(ObjectOf(prefab)));
    }
    template <class T>
    requires std::derived_from<T, engine::Component>
    void Recycle(T* obj) { Recycle(ObjectOf(obj)); }
    template <class T>
    requires std::derived_from<T, engine::Component>
    void Recycle(T* obj, T* prefab) { Recycle(ObjectOf(obj), ObjectOf(prefab)); }
    template <class T>
    requires std::derived_from<T, engine::Component>
    void RecycleAll(T* prefab) { RecycleAll(ObjectOf(prefab)); }
    template <class T>
    requires std::derived_from<T, engine::Component>
    bool IsSpawned(const T* obj) const { return IsSpawned(ObjectOf(obj)); }
    template <class T>
    requires std::derived_from<T, engine::Component>
    int CountPooled(const T* prefab) const { return CountPooled(ObjectOf(prefab)); }
    template <class T>
    requires std::derived_from<T, engine::Component>
    int CountSpawned(const T* prefab) const { return CountSpawned(ObjectOf(prefab)); }
    template <class T>
    requires std::derived_from<T, engine::Component> std::vector<T*>
    &GetPooled(const T* prefab, std::vector<T*>& list, bool appendList = false) const {
        return Components(GetPooled(ObjectOf(prefab)), list, appendList);
    }
    template <class T>
    requires std::derived_from<T, engine::Component> std::vector<T*>
    &GetSpawned(const T* prefab, std::vector<T*>& list, bool appendList = false) const {
        return Components(GetSpawned(ObjectOf(prefab)), list, appendList);
    }
    template <class T>
    requires std::derived_from<T, engine::Component>
    void DestroyPooled(T* prefab) { DestroyPooled(ObjectOf(prefab)); }
    template <class T>
    requires std::derived_from<T, engine::Component>
    void DestroyAll(T* prefab) { DestroyAll(ObjectOf(prefab)); }

    StartupPoolMode GetStartupPoolMode() const { return startupPoolMode; }
    void SetStartupPoolMode(StartupPoolMode mode) { startupPoolMode = mode; }
    // Filled in the scene or the pool's template; read when the start-up pools are made.
    std::vector<StartupPool>& StartupPools() { return startupPools; }
    bool StartupPoolsCreated() const { return startupPoolsCreated; }

protected:
    // A second pool hands its start-up pools to the first and removes itself.
    void Awake() override;
    void Start() override;

private:
    struct IdLess {
        bool operator()(engine::ObjectId a, engine::ObjectId b) const {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }
    };
    using CopyList = std::deque<engine::Ref<engine::GameObject>>;

    template <class T>
    static engine::GameObject* ObjectOf(T* c) {
        return c ? &c->GetGameObject() : nullptr;
    }
    template <class T>
    static T* ComponentOf(engine::GameObject* o) {
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::vector<T*>& Components(const std::vector<engine::GameObject*>& objects, std::vector<T*>& list,
                                       bool appendList) {
        if (!appendList) list.clear();
        for (engine::GameObject* o : objects)
            if (T* c = o->GetComponent<T>()) list.push_back(c);
        return list;
    }

    engine::GameObject* MakeCopy(engine::GameObject& prefab, engine::Transform* parent, engine::Vec3 position,
                                 engine::Quat rotation);
    void RecycleInto(engine::GameObject& obj, engine::ObjectId prefab);
    void DestroyObject(engine::GameObject* obj);
    // Notes a handed-out copy, first dropping the notes of copies something else destroyed (a
    // level cleared with its particles in it) once they may have piled up.
    void NoteSpawned(engine::GameObject& copy, engine::ObjectId prefab);
    // Handed-out copies of the template (or of every template), gathered before anything changes.
    std::vector<std::pair<engine::GameObject*, engine::ObjectId>> SpawnedOf(
        const engine::ObjectId* prefab) const;

    StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
    std::vector<StartupPool> startupPools;
    std::map<engine::ObjectId, CopyList, IdLess> pooledObjects;
    std::map<engine::ObjectId, engine::ObjectId, IdLess> spawnedObjects;  // copy → its template
    size_t forgetAt = 256;  // spawnedObjects' size at which copies destroyed elsewhere are dropped
    bool startupPoolsCreated = false;
};
