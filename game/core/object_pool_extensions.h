/*
 * Offers the pool's operations as static calls, so gameplay code needs only a prefab or a spawned
 * object at hand. The class keeps no state and applies no rules of its own: arguments go through
 * unchanged, and the pool decides what happens to null, unknown or already recycled objects. The
 * one addition is a pair of list getters that return a new vector.
 */
#pragma once
// The pool's operations without naming the pool: each one forwards to PoolManager::Instance(),
// which is found or made on first use. Every overload of the pool is here, for scene objects
// and for components (which stand for their object; Spawn hands back the copy's component).
#include <vector>

#include "core/pool_manager.h"

class ObjectPoolExtensions {
public:
    template <class P>
    static void CreatePool(P* prefab, int initialPoolSize = 0) {
        Pool().CreatePool(prefab, initialPoolSize);
    }
    static void CreateStartupPools() { Pool().CreateStartupPools(); }

    // P is deduced from prefab, so passing a component pointer gives back a pointer of that same
    // component type, with no cast or lookup by the caller.
    template <class P>
    static P* Spawn(P* prefab, engine::Transform* parent, engine::Vec3 position, engine::Quat rotation) {
        return Pool().Spawn(prefab, parent, position, rotation);
    }
    // The shorter forms fill in nothing here; the pool's matching overload chooses the parent,
    // position or rotation left out.
    template <class P>
    static P* Spawn(P* prefab, engine::Vec3 position, engine::Quat rotation) {
        return Pool().Spawn(prefab, position, rotation);
    }
    template <class P>
    static P* Spawn(P* prefab, engine::Transform* parent, engine::Vec3 position) {
        return Pool().Spawn(prefab, parent, position);
    }
    template <class P>
    static P* Spawn(P* prefab, engine::Transform* parent) {
        return Pool().Spawn(prefab, parent);
    }
    template <class P>
    static P* Spawn(P* prefab, engine::Vec3 position) {
        return Pool().Spawn(prefab, position);
    }
    template <class P>
    static P* Spawn(P* prefab) {
        return Pool().Spawn(prefab);
    }

    // Names no prefab, so it is left to the pool to work out where obj belongs; the two-argument
    // form states it.
    template <class P>
    static void Recycle(P* obj) {
        Pool().Recycle(obj);
    }
    template <class P>
    static void Recycle(P* obj, P* prefab) {
        Pool().Recycle(obj, prefab);
    }
    template <class P>
    static void RecycleAll(P* prefab) {
        Pool().RecycleAll(prefab);
    }
    static void RecycleAll() { Pool().RecycleAll(); }

    template <class P>
    static bool IsSpawned(const P* obj) {
        return Pool().IsSpawned(obj);
    }
    template <class P>
    static int CountPooled(const P* prefab) {
        return Pool().CountPooled(prefab);
    }
    template <class P>
    static int CountSpawned(const P* prefab) {
        return Pool().CountSpawned(prefab);
    }
    static int CountAllPooled() { return Pool().CountAllPooled(); }

    // Fills the caller's own vector, which can be reused between calls to save allocations. The
    // pool applies appendList.
    template <class P>
    static std::vector<P*>& GetPooled(const P* prefab, std::vector<P*>& list, bool appendList = false) {
        return Pool().GetPooled(prefab, list, appendList);
    }
    template <class P>
    static std::vector<P*> GetPooled(const P* prefab) {
        std::vector<P*> list;
        // The list starts empty, so appendList makes no difference here.
        Pool().GetPooled(prefab, list, false);
        return list;
    }
    template <class P>
    static std::vector<P*>& GetSpawned(const P* prefab, std::vector<P*>& list, bool appendList = false) {
        return Pool().GetSpawned(prefab, list, appendList);
    }
    // The result is a snapshot that later pool changes do not touch, which suits a loop that
    // recycles objects as it goes.
    template <class P>
    static std::vector<P*> GetSpawned(const P* prefab) {
        std::vector<P*> list;
        Pool().GetSpawned(prefab, list, false);
        return list;
    }

    template <class P>
    static void DestroyPooled(P* prefab) {
        Pool().DestroyPooled(prefab);
    }
    template <class P>
    static void DestroyAll(P* prefab) {
        Pool().DestroyAll(prefab);
    }

private:
    // Looked up on each call instead of being cached, so after a change of run or pool the next
    // call reaches the current one.
    static PoolManager& Pool() { return *PoolManager::Instance(); }
};
