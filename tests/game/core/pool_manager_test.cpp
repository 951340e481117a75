// The object pool: spawning from a pool or without one, recycling, copies destroyed elsewhere,
// template active states, start-up pools and their hand-over between scenes, the forwarding calls.
#include "core/pool_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/object_pool_extensions.h"
#include "core_fixture.h"
#include "engine/templates.h"
#include "engine/transform.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Quat;
using engine::Ref;
using engine::Vec3;

namespace {

// Counts the callbacks the engine makes on each copy, so a test can tell a reused copy from a new
// one. A reused copy keeps its single Awake and gains one OnEnable per activation, while a new
// copy starts again from zero.
class PoolProbe : public engine::Component {
    ENGINE_COMPONENT(PoolProbe)
public:
    int awakes = 0, enables = 0, disables = 0;
    // World position at the moment of waking, kept because a position read after Spawn returns
    // could not show whether placement came before or after Awake.
    Vec3 awakePosition;

protected:
    void Awake() override {
        ++awakes;
        awakePosition = GetTransform().Position();
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

struct Pool : CoreFixture {
    // The Coin template is expected to carry a PoolProbe, so the class is registered here, before
    // a test body can load a template.
    Pool() { run->Registry().Register<PoolProbe>(); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. A failed load is therefore reported with the log text, and null still goes
    // back to the caller.
    GameObject* Stored(const char* path) {
        GameObject* t = run->Templates().Load(path);
        EXPECT_NE(t, nullptr) << logs.Text();
        return t;
    }
    // Dereferences without a null check, relying on Instance() making a manager when none exists,
    // which the forwarding test below checks. The lookup runs on every call, so no pointer is held
    // here between calls.
    PoolManager& Manager() { return *PoolManager::Instance(); }
    // Passes null through, for a null object as well as for one without the component. Callers
    // that read a counter straight from the result need a real copy that carries the probe.
    static PoolProbe* Probe(GameObject* o) { return o ? o->GetComponent<PoolProbe>() : nullptr; }
};

// Follows one copy through the whole cycle: made on demand by an empty pool, put back, then handed
// out again under another parent.
TEST_F(Pool, AnEmptyPoolGrowsFromSpawnsAndRecycles) {
    GameObject* coin = Stored("Prefabs/CorePool/Coin");
    PoolManager& pool = Manager();
    pool.CreatePool(coin, 0);
    EXPECT_EQ(pool.CountPooled(coin), 0);

    GameObject* a = pool.Spawn(coin);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(pool.IsSpawned(a));
    EXPECT_EQ(pool.CountSpawned(coin), 1);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Name(), "Coin");

    pool.Recycle(a);
    EXPECT_FALSE(pool.IsSpawned(a));
    EXPECT_EQ(pool.CountPooled(coin), 1);
    EXPECT_EQ(pool.CountSpawned(coin), 0);
    EXPECT_FALSE(a->ActiveSelf());
    // A waiting copy is parented to the manager's own object, so it no longer hangs under whatever
    // it was spawned into.
    EXPECT_EQ(a->Parent(), &pool.GetGameObject());

    GameObject* level = run->CreateObject("Level");
    // The parent sits away from the origin to separate local from world placement. Spawn's
    // position is local to the parent, so {1, 2, 0} under {10, 0, 0} gives a world position of
    // {11, 2, 0}.
    level->GetTransform().SetPosition({10, 0, 0});
    GameObject* again = pool.Spawn(coin, &level->GetTransform(), Vec3{1, 2, 0});
    EXPECT_EQ(again, a) << "the waiting copy is handed out again";
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->Parent(), level);
    EXPECT_EQ(again->GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(again->GetTransform().Position(), (Vec3{11, 2, 0}));
    EXPECT_EQ(pool.CountPooled(coin), 0);
    // One Awake but two enables: the first Spawn woke and enabled the copy, Recycle switched it
    // off, and the second Spawn enabled it again without waking it anew. Setup that must run per
    // spawn therefore belongs in OnEnable.
    EXPECT_EQ(Probe(again)->awakes, 1);
    EXPECT_EQ(Probe(again)->enables, 2);
}

// No CreatePool call is made here, so Spawn still returns live copies but the manager does not
// track them: IsSpawned is false and the count stays at 0. Recycle then has no pool to return to
// and destroys the object.
TEST_F(Pool, WithoutAPoolEverySpawnIsFreshAndRecyclingDestroys) {
    GameObject* coin = Stored("Prefabs/CorePool/Coin");
    PoolManager& pool = Manager();
    GameObject* a = pool.Spawn(coin, Vec3{3, 4, 0}, Quat::Euler(0, 0, 90));
    GameObject* b = pool.Spawn(coin);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(pool.IsSpawned(a));
    EXPECT_EQ(pool.CountSpawned(coin), 0);
    EXPECT_EQ(Probe(a)->awakePosition, (Vec3{3, 4, 0})) << "placed before it woke";

    // Taken before recycling, since the raw pointer must not be used once the object is gone. The
    // object is first only marked as destroyed, which is why it can still be asked, and the Ref
    // turns empty after the next step.
    Ref<GameObject> aRef(a);
    pool.Recycle(a);
    EXPECT_TRUE(a->Destroyed());
    run.Step(0.02f);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(pool.CountPooled(coin), 0);
}

TEST_F(Pool, CopiesDestroyedElsewhereAreDroppedBySpawn) {
    GameObject* coin = Stored("Prefabs/CorePool/Coin");
    PoolManager& pool = Manager();
    pool.CreatePool(coin, 3);
    std::vector<GameObject*> waiting = pool.GetPooled(coin);
    ASSERT_EQ(waiting.size(), 3u);
    // Destroys the waiting copies behind the manager's back, leaving its list with three dead
    // entries. The next Spawn has to pass over all three and make a new copy, after which the
    // waiting count is 0.
    for (GameObject* o : waiting) run->DestroyImmediate(o);

    GameObject* fresh = pool.Spawn(coin);
    ASSERT_NE(fresh, nullptr);
    for (GameObject* o : waiting) EXPECT_NE(fresh, o);
    EXPECT_EQ(pool.CountPooled(coin), 0);
    EXPECT_TRUE(pool.IsSpawned(fresh));
    EXPECT_TRUE(fresh->ActiveInHierarchy());
}

// Making copies must not change the template's own active flag, whichever way it was set, and the
// copies must wait inactive without having woken. The three cases share one manager and each uses
// a template of its own.
TEST_F(Pool, TheTemplateKeepsItsActiveStateAndCopiesWaitInactive) {
    struct Case {
        const char* what;
        bool sceneObject;
        bool active;
    };
    for (Case c : {Case{"stored template", false, true}, Case{"active scene object", true, true},
                   Case{"inactive scene object", true, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* t = nullptr;
        if (c.sceneObject) {
            t = run->CreateObject("Spark");
            t->AddComponent<PoolProbe>();
            t->SetActive(c.active);
        } else {
            t = Stored("Prefabs/CorePool/Coin");
        }
        Manager().CreatePool(t, 2);
        EXPECT_EQ(t->ActiveSelf(), c.active);
        std::vector<GameObject*> copies = Manager().GetPooled(t);
        ASSERT_EQ(copies.size(), 2u);
        for (GameObject* copy : copies) {
            EXPECT_FALSE(copy->ActiveSelf());
            EXPECT_EQ(Probe(copy)->awakes, 0) << "a waiting copy has never run";
            EXPECT_EQ(copy->Parent(), &Manager().GetGameObject());
        }
        Manager().CreatePool(t, 5);  // a second pool for the same template is ignored
        EXPECT_EQ(Manager().CountPooled(t), 2);
    }
    // Two copies from each of the three cases, 3 x 2 = 6. The ignored requests for 5 added
    // nothing.
    EXPECT_EQ(Manager().CountAllPooled(), 6);
}

TEST_F(Pool, RecycleAllListsAndDestroyAll) {
    GameObject* coin = Stored("Prefabs/CorePool/Coin");
    GameObject* arrow = Stored("Prefabs/CorePool/Arrow");
    PoolManager& pool = Manager();
    pool.CreatePool(coin);
    pool.CreatePool(arrow);
    GameObject* c1 = pool.Spawn(coin);
    GameObject* c2 = pool.Spawn(coin);
    GameObject* a1 = pool.Spawn(arrow);

    // The copies come in the pool's own order, which follows object ids, not spawning.
    auto sorted = [](std::vector<GameObject*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Starts with an unrelated entry to show both modes. With true the two coins are appended
    // after a1, giving 3 entries; the call without it replaces the contents, leaving only the two
    // coins.
    std::vector<GameObject*> list{a1};
    pool.GetSpawned(coin, list, true);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], a1);
    EXPECT_EQ(sorted({list[1], list[2]}), sorted({c1, c2}));
    pool.GetSpawned(coin, list);
    EXPECT_EQ(sorted(list), sorted({c1, c2}));

    pool.RecycleAll(coin);
    EXPECT_EQ(pool.CountPooled(coin), 2);
    EXPECT_EQ(pool.CountSpawned(coin), 0);
    EXPECT_TRUE(pool.IsSpawned(a1));

    // Takes one coin out again so that both pools have a copy in use: one coin out and one
    // waiting, plus the arrow from before. Recycling everything gives 2 coins and 1 arrow, 3 in
    // total.
    pool.Spawn(coin);
    pool.RecycleAll();
    EXPECT_EQ(pool.CountPooled(coin), 2);
    EXPECT_EQ(pool.CountPooled(arrow), 1);
    EXPECT_EQ(pool.CountAllPooled(), 3);

    // Leaves one coin in use and the other waiting, so DestroyAll has to reach both kinds. The
    // arrow pool must keep its single waiting copy.
    pool.Spawn(coin);
    Ref<GameObject> r1(c1), r2(c2);
    pool.DestroyAll(coin);
    run.Step(0.02f);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(r2);
    EXPECT_EQ(pool.CountPooled(coin), 0);
    EXPECT_EQ(pool.CountSpawned(coin), 0);
    EXPECT_EQ(pool.CountPooled(arrow), 1);
}

TEST_F(Pool, ACopyDestroyedWithItsLevelNoLongerCounts) {
    GameObject* coin = Stored("Prefabs/CorePool/Coin");
    PoolManager& pool = Manager();
    pool.CreatePool(coin);
    GameObject* level = run->CreateObject("Level");
    pool.Spawn(coin, &level->GetTransform());
    // Takes the spawned child down with its parent, without any Recycle. The dead copy must drop
    // out of the spawned count, and RecycleAll must not put it back among the waiting ones.
    run->DestroyImmediate(level);
    EXPECT_EQ(pool.CountSpawned(coin), 0);
    pool.RecycleAll();
    EXPECT_EQ(pool.CountPooled(coin), 0);
    EXPECT_NE(pool.Spawn(coin), nullptr);
}

// Each row gives the number of waiting coins at three moments: after the manager is placed, after
// one frame, and after a manual call. The start pool, for example, goes 0, 2, 2.
TEST_F(Pool, StartupPoolsByMode) {
    struct Case {
        const char* pool;
        int afterCreation, afterFirstFrame, afterManualCall;
    };
    for (Case c : {Case{"Prefabs/CorePool/AwakePool", 2, 2, 2}, Case{"Prefabs/CorePool/StartPool", 0, 2, 2},
                   Case{"Prefabs/CorePool/ManualPool", 0, 0, 2}}) {
        SCOPED_TRACE(c.pool);
        GameObject* coin = Stored("Prefabs/CorePool/Coin");
        GameObject* placed = run->InstantiateTemplate(c.pool);
        ASSERT_NE(placed, nullptr) << logs.Text();
        PoolManager* pool = placed->GetComponent<PoolManager>();
        ASSERT_EQ(PoolManager::Instance(), pool);
        EXPECT_TRUE(placed->KeptAlive());
        EXPECT_EQ(pool->CountPooled(coin), c.afterCreation);
        run.Step(0.02f);
        EXPECT_EQ(pool->CountPooled(coin), c.afterFirstFrame);
        pool->CreateStartupPools();
        // Called twice on purpose: a repeat must add nothing, so the count stays at 2 instead of
        // growing to 4.
        pool->CreateStartupPools();
        EXPECT_EQ(pool->CountPooled(coin), c.afterManualCall);
        // Removes this case's manager, so that Instance() in the next case refers to the newly
        // placed one.
        run->DestroyImmediate(placed);
    }
}

TEST_F(Pool, ASecondPoolInALaterSceneHandsOverItsStartupPools) {
    run->SetSceneList({"Scenes/CorePoolFirst", "Scenes/CorePoolSecond"});
    run->LoadScene(0);
    run.Step(0.02f);
    GameObject* coin = Stored("Prefabs/CorePool/Coin");
    GameObject* arrow = Stored("Prefabs/CorePool/Arrow");
    PoolManager* first = PoolManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CountPooled(coin), 2);
    // Keeps the exact pointers, so that the comparison after the load proves the same copies
    // survived, not merely an equal number of new ones.
    std::vector<GameObject*> coins = first->GetPooled(coin);

    run->LoadScene(1);
    run.Step(0.02f);
    EXPECT_EQ(PoolManager::Instance(), first);
    EXPECT_EQ(run->FindObjectsOfType<PoolManager>(true).size(), 1u);
    // One start-up entry came from each scene: the second manager passed its entry to the first
    // and is gone, leaving a single PoolManager.
    EXPECT_EQ(first->StartupPools().size(), 2u);
    EXPECT_EQ(first->CountPooled(arrow), 3)
        << "made at once: the first pool's start-up pools already existed";
    EXPECT_EQ(first->GetPooled(coin), coins) << "the waiting copies came through the load";
    GameObject* level = run->Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->KeptAlive());
    // Nothing may stay parented to the second scene's Level, and Level itself must remain an
    // ordinary scene object that ends with its scene.
    EXPECT_EQ(level->GetTransform().ChildCount(), 0u);
}

TEST_F(Pool, ForwardingCallsReachThePoolAndMakeItWhenMissing) {
    GameObject* coin = Stored("Prefabs/CorePool/Coin");
    // The probe on the template itself. The component overloads work on the object that owns the
    // component, so this and coin lead to the same pool.
    PoolProbe* coinProbe = Probe(coin);
    ObjectPoolExtensions::CreatePool(coinProbe, 1);
    EXPECT_TRUE(
        logs.Contains(LogLevel::Warning, "[Singleton] Class PoolManager not found! Create empty instance"));
    ASSERT_NE(PoolManager::Instance(), nullptr);
    EXPECT_TRUE(PoolManager::Instance()->GetGameObject().KeptAlive());
    EXPECT_EQ(ObjectPoolExtensions::CountPooled(coin), 1);

    PoolProbe* spawned = ObjectPoolExtensions::Spawn(coinProbe, Vec3{1, 1, 0});
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, coinProbe);
    EXPECT_TRUE(ObjectPoolExtensions::IsSpawned(spawned));
    EXPECT_TRUE(ObjectPoolExtensions::IsSpawned(&spawned->GetGameObject()));
    // The component overloads return the matching component on each copy, not the object, so the
    // lists can be compared with PoolProbe pointers directly.
    EXPECT_EQ(ObjectPoolExtensions::GetSpawned(coinProbe), (std::vector<PoolProbe*>{spawned}));
    EXPECT_EQ(ObjectPoolExtensions::CountSpawned(coinProbe), 1);

    ObjectPoolExtensions::Recycle(spawned);
    EXPECT_EQ(ObjectPoolExtensions::CountPooled(coinProbe), 1);
    EXPECT_EQ(ObjectPoolExtensions::GetPooled(coinProbe), (std::vector<PoolProbe*>{spawned}));
    ObjectPoolExtensions::DestroyPooled(coinProbe);
    // Checked without stepping a frame: the waiting count must fall to 0 as soon as DestroyPooled
    // returns.
    EXPECT_EQ(ObjectPoolExtensions::CountAllPooled(), 0);
}

}  // namespace
