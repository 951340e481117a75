// The singleton bases: how each finds or makes its instance, duplicates, scene loads, their lines.
#include "core/singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/morvo_singleton.h"
#include "core/morvo_singleton_mono.h"
#include "core/morvo_singleton_scriptable.h"
#include "core/singleton_bind.h"
#include "core/singleton_free.h"
#include "core/singleton_resources.h"
#include "core_fixture.h"
#include "engine/serialize.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

namespace {

// Stands for the kind that is found or made on demand but ends with its scene. The counter shows
// that OnAwake ran once per instance, and value is state that a new instance must not inherit.
class TestFreeManager : public SingletonFree<TestFreeManager> {
    ENGINE_COMPONENT(TestFreeManager)
public:
    int awakes = 0;
    int value = 0;

protected:
    void OnAwake() override { ++awakes; }
};

// Lives like the level manager: found or made, kept through scene loads.
class TestLevelManager : public SingletonFreeAlive<TestLevelManager> {
    ENGINE_COMPONENT(TestLevelManager)
public:
    int awakes = 0;
    // Set by tests to a number other than the default, so that keeping the first instance can be
    // told from replacing it with a new one.
    int currentLevel = 0;

protected:
    void OnAwake() override { ++awakes; }
};

// The bind kind is never made on demand: without a component in the scene, Instance() logs an
// error and returns null.
class TestBindManager : public SingletonBind<TestBindManager> {
    ENGINE_COMPONENT(TestBindManager)
};

class TestBindAliveManager : public SingletonBindAlive<TestBindAliveManager> {
    ENGINE_COMPONENT(TestBindAliveManager)
};

class TestManager : public SingletonResources<TestManager> {
    ENGINE_COMPONENT(TestManager)
public:
    // The default differs from the 0.25 stored in the template, so reading 0.25 from the instance
    // proves that the stored data was applied and not just a bare component added.
    float volume = 1;
    void Fields(engine::Archive& a) override { a.Field("volume", volume); }
};

// Used for the failing lookup: nothing is stored under the path built from this class name, so
// Instance() must return null along with the path it tried.
class MissingResourceManager : public SingletonResourcesAlive<MissingResourceManager> {
    ENGINE_COMPONENT(MissingResourceManager)
};

// Its template exists but carries no such component.
class TestNoComponent : public SingletonResources<TestNoComponent> {
    ENGINE_COMPONENT(TestNoComponent)
};

class TestMorvoFree : public Morvo::SingletonFree<TestMorvoFree> {
    ENGINE_COMPONENT(TestMorvoFree)
public:
    int awakes = 0;

protected:
    void OnAwake() override { ++awakes; }
};

// The kept variant of the Morvo free kind. Its log lines report KeepAlive=True where the plain
// variant reports False.
class TestMorvoAlive : public Morvo::SingletonFreeAlive<TestMorvoAlive> {
    ENGINE_COMPONENT(TestMorvoAlive)
public:
    int awakes = 0;

protected:
    void OnAwake() override { ++awakes; }
};

class TestMorvoBind : public Morvo::SingletonBind<TestMorvoBind> {
    ENGINE_COMPONENT(TestMorvoBind)
protected:
    void OnAwake() override {}
};

class TestPrefabManager : public Morvo::SingletonResourcesPrefab<TestPrefabManager> {
    ENGINE_COMPONENT(TestPrefabManager)
protected:
    void OnAwake() override {}
};

class MissingPrefabManager : public Morvo::SingletonResourcesPrefabAlive<MissingPrefabManager> {
    ENGINE_COMPONENT(MissingPrefabManager)
protected:
    void OnAwake() override {}
};

// Registers the classes that templates or tests need and sets a one-entry scene list, so that
// index 0 is a valid load target which brings none of these managers with it.
struct Singletons : CoreFixture {
    Singletons() {
        auto& r = run->Registry();
        r.Register<TestFreeManager>();
        r.Register<TestLevelManager>();
        r.Register<TestManager>();
        r.Register<TestPrefabManager>();
        run->SetSceneList({"Scenes/CoreEmpty"});
    }
    // Loads the only listed scene, then steps one frame so that the change of scenes is complete
    // before the caller looks at the survivors. Raw pointers to objects that were not kept are
    // invalid afterwards.
    void LoadNextScene() {
        run->LoadScene(0);
        run.Step(0.02f);
    }
    // Counts the components the runtime really holds. Instance() alone could not reveal a leftover
    // duplicate, since it returns just one.
    template <class T>
    size_t CountOf() const {
        return run.session->Runtime().FindObjectsOfType<T>(true).size();
    }
};

// ---- the first Instance() with nothing in the scene -----------------------------------------

TEST_F(Singletons, FirstAccessWithNothingInTheScene) {
    Morvo::Logs::Settings().CoreLogEnable = true;  // the library's lines are written when forced
    struct Case {
        const char* base;
        // Returns the common Component pointer, so that unrelated singleton classes fit in one
        // table.
        std::function<engine::Component*()> instance;
        // Whether Instance() is expected to return an object. It also decides whether the second
        // access below is checked.
        bool made;
        LogLevel level;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"SingletonFree", [] { return TestFreeManager::Instance(); }, true, LogLevel::Warning,
         "[Singleton] Class TestFreeManager not found! Create empty instance"},
        {"SingletonBind", [] { return TestBindManager::Instance(); }, false, LogLevel::Error,
         "[Singleton] Class TestBindManager must be added to scene before run!"},
        {"SingletonBindAlive", [] { return TestBindAliveManager::Instance(); }, false, LogLevel::Error,
         "[Singleton] Class TestBindAliveManager must be added to scene before run!"},
        {"SingletonResources, template missing", [] { return MissingResourceManager::Instance(); }, false,
         LogLevel::Error,
         "[MissingResourceManager] Wrong resources path: "
         "Prefabs/MissingResourceManager/MissingResourceManager!"},
        {"SingletonResources, template without the class", [] { return TestNoComponent::Instance(); }, false,
         LogLevel::Error, "[TestNoComponent] Component not found in object: Empty shell"},
        {"Morvo.SingletonFree", [] { return TestMorvoFree::Instance(); }, true, LogLevel::Info,
         "[SingletonMono][TestMorvoFree] Initialized. KeepAlive=False"},
        {"Morvo.SingletonFreeAlive", [] { return TestMorvoAlive::Instance(); }, true, LogLevel::Info,
         "[SingletonMono][TestMorvoAlive] Initialized. KeepAlive=True"},
        {"Morvo.SingletonBind", [] { return TestMorvoBind::Instance(); }, false, LogLevel::Error,
         "[SingletonMono][TestMorvoBind] must be added to scene before run! Instance=null"},
        {"Morvo.SingletonResourcesPrefabAlive", [] { return MissingPrefabManager::Instance(); }, false,
         LogLevel::Error,
         "[SingletonMono][MissingPrefabManager] Wrong resources path: "
         "Prefabs/MissingPrefabManager/MissingPrefabManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // Cleared for each row, so that a line left by an earlier class cannot satisfy this one's
        // check.
        logs.Clear();
        engine::Component* got = c.instance();
        EXPECT_EQ(got != nullptr, c.made);
        EXPECT_TRUE(logs.Contains(c.level, c.line)) << logs.Text();
        if (got) {
            // Made on an empty object named after the class, and kept from then on.
            EXPECT_EQ(got->GetGameObject().Name(), got->TypeName());
            // The second access must return the same object and write nothing. A line here would
            // mean the instance was made or set up again.
            logs.Clear();
            EXPECT_EQ(c.instance(), got);
            EXPECT_TRUE(logs.Lines().empty()) << logs.Text();
        }
    }
}

TEST_F(Singletons, FreeAndBindFindTheActiveComponentAlreadyInTheScene) {
    // One that never woke (its object inactive from the start) does not count.
    GameObject* hidden = run->CreateObject("Hidden");
    // Has to come before AddComponent: a component added to an active object wakes at once and
    // would then count as the instance.
    hidden->SetActive(false);
    hidden->AddComponent<TestBindManager>();
    // The failed access must not be remembered: once an active component exists, the same call
    // returns it.
    EXPECT_EQ(TestBindManager::Instance(), nullptr);

    GameObject* o = run->CreateObject("Managers");
    auto* bind = o->AddComponent<TestBindManager>();
    auto* free = o->AddComponent<TestFreeManager>();
    logs.Clear();
    EXPECT_EQ(TestBindManager::Instance(), bind);
    EXPECT_EQ(TestFreeManager::Instance(), free);
    // Found in the scene or made on demand, the instance gets exactly one OnAwake. The empty log
    // confirms that the free kind used the existing component instead of creating its own.
    EXPECT_EQ(free->awakes, 1);
    EXPECT_TRUE(logs.Lines().empty()) << logs.Text();
}

// ---- duplicates --------------------------------------------------------------------------------

TEST_F(Singletons, ASecondLevelManagerDestroysItselfAndTheFirstKeepsItsState) {
    TestLevelManager* first = TestLevelManager::Instance();
    ASSERT_NE(first, nullptr);
    first->currentLevel = 42;

    GameObject* level = run->CreateObject("Level");
    // Placed under a parent to check that the duplicate has no effect beyond its own object: Level
    // must neither be destroyed nor marked as kept.
    GameObject* dup = run->CreateObject("Second", &level->GetTransform());
    Ref<GameObject> dupRef(dup);
    logs.Clear();
    // The duplicate wakes and is destroyed inside this call. The returned pointer is therefore
    // ignored, and from here on only the Ref taken beforehand may be asked about the object.
    dup->AddComponent<TestLevelManager>();

    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "[MonoSingleton] Class TestLevelManager is initialized multiple times"))
        << logs.Text();
    EXPECT_FALSE(dupRef) << "the duplicate's object is destroyed at once";
    EXPECT_EQ(TestLevelManager::Instance(), first);
    EXPECT_EQ(first->currentLevel, 42);
    EXPECT_EQ(first->awakes, 1);
    EXPECT_FALSE(level->KeptAlive()) << "a removed duplicate must not keep its scene parent alive";
    EXPECT_EQ(CountOf<TestLevelManager>(), 1u);

    // One more frame, to check that nothing left over from the duplicate's removal clears the
    // first instance later.
    run.Step(0.02f);
    EXPECT_EQ(TestLevelManager::Instance(), first);
}

TEST_F(Singletons, MorvoDuplicateIsRemovedWithItsRedLine) {
    Morvo::Logs::Settings().CoreLogEnable = true;
    // Switched on together with the core log before the first access, since the lines compared
    // below carry colour tags.
    Morvo::Logs::Settings().InEditor = true;
    TestMorvoAlive* first = TestMorvoAlive::Instance();
    EXPECT_TRUE(TestMorvoAlive::Initialized());
    EXPECT_TRUE(
        logs.Contains("<color=Green>[SingletonMono][TestMorvoAlive] Initialized. KeepAlive=True</color>"))
        << logs.Text();
    // Drops the first instance's own lines, so that the checks below see only what the duplicate
    // causes.
    logs.Clear();

    GameObject* dup = run->CreateObject("Second");
    Ref<GameObject> dupRef(dup);
    dup->AddComponent<TestMorvoAlive>();
    EXPECT_FALSE(dupRef);
    EXPECT_TRUE(
        logs.Contains("<color=Red>[SingletonMono][TestMorvoAlive] Initialized multiple times</color>"))
        << logs.Text();
    EXPECT_FALSE(logs.Contains("Destroyed.")) << "only the instance in charge reports its end";
    EXPECT_EQ(TestMorvoAlive::Instance(), first);
    EXPECT_EQ(first->awakes, 1);

    // Now the instance in charge ends, so the line that the duplicate must not write is expected,
    // and Initialized() goes back to false.
    run->DestroyImmediate(&first->GetGameObject());
    EXPECT_TRUE(logs.Contains("[SingletonMono][TestMorvoAlive] Destroyed.")) << logs.Text();
    EXPECT_FALSE(TestMorvoAlive::Initialized());
}

// ---- scene loads and ends ----------------------------------------------------------------------

TEST_F(Singletons, AliveKindsSurviveASceneLoadOthersAreMadeAfresh) {
    TestLevelManager* alive = TestLevelManager::Instance();
    alive->currentLevel = 7;
    TestFreeManager* plain = TestFreeManager::Instance();
    plain->value = 7;
    TestMorvoAlive* morvoAlive = TestMorvoAlive::Instance();
    // The load destroys this component, so its end is checked through a Ref and not through the
    // raw pointer.
    Ref<TestFreeManager> plainRef(plain);

    LoadNextScene();

    EXPECT_EQ(TestLevelManager::Instance(), alive);
    EXPECT_EQ(alive->currentLevel, 7);
    EXPECT_EQ(TestMorvoAlive::Instance(), morvoAlive);
    EXPECT_FALSE(plainRef) << "the plain kind ends with its scene";
    TestFreeManager* again = TestFreeManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->value, 0);
    EXPECT_EQ(again->awakes, 1);
}

// Instance() is not called before the load, so being kept cannot depend on a first access. As this
// kind never makes an instance itself, getting config back means that the component really
// survived.
TEST_F(Singletons, BindAliveInTheSceneIsKeptThroughALoad) {
    GameObject* o = run->CreateObject("Config");
    auto* config = o->AddComponent<TestBindAliveManager>();
    LoadNextScene();
    EXPECT_EQ(TestBindAliveManager::Instance(), config);
}

// The base must forget a destroyed instance. Otherwise the next access would return a dead pointer
// instead of making a replacement.
TEST_F(Singletons, DestroyingTheInstanceFreesTheSlot) {
    Ref<TestFreeManager> first(TestFreeManager::Instance());
    run->DestroyImmediate(&first->GetGameObject());
    // Removes the line from the first creation, so the one found below can only come from the
    // second.
    logs.Clear();
    TestFreeManager* second = TestFreeManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(second->awakes, 1);
    EXPECT_TRUE(logs.Contains("[Singleton] Class TestFreeManager not found! Create empty instance"));
    EXPECT_EQ(CountOf<TestFreeManager>(), 1u);
}

// ---- stored templates --------------------------------------------------------------------------

TEST_F(Singletons, ResourcesCopyTheirTemplateIntoTheScene) {
    EXPECT_EQ(TestManager::PrefabPath(), "Prefabs/TestManager/TestManager");
    TestManager* m = TestManager::Instance();
    ASSERT_NE(m, nullptr) << logs.Text();
    EXPECT_FLOAT_EQ(m->volume, 0.25f) << "the copy carries the template's values";
    EXPECT_FALSE(m->GetGameObject().IsTemplate());
    EXPECT_TRUE(m->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(TestManager::Instance(), m);
    // Guards against a second copy being made by the repeated access just above.
    EXPECT_EQ(CountOf<TestManager>(), 1u);
}

TEST_F(Singletons, MorvoResourcesPrefabCopiesItsTemplate) {
    EXPECT_EQ(TestPrefabManager::ResourcePath(), "Prefabs/TestPrefabManager/TestPrefabManager");
    TestPrefabManager* m = TestPrefabManager::Instance();
    ASSERT_NE(m, nullptr) << logs.Text();
    EXPECT_EQ(m->GetGameObject().Name(), "TestPrefabManager");
    // The plain variant is not kept through scene loads; that is left to the Alive variant.
    EXPECT_FALSE(m->GetGameObject().KeptAlive());
}

// ---- plain singletons --------------------------------------------------------------------------

struct PlainCounter : Singleton<PlainCounter> {
    int initializations = 0;
    void Initialize() override {
        Singleton::Initialize();
        ++initializations;
    }
};

// Instance() is called twice, yet only the first call may run Initialize, so the counter stays at
// 1.
TEST_F(Singletons, PlainSingletonIsMadeOnceAndInitialized) {
    PlainCounter* p = PlainCounter::Instance();
    EXPECT_TRUE(p->Initialized());
    EXPECT_EQ(PlainCounter::Instance(), p);
    EXPECT_EQ(p->initializations, 1);
}

struct TestPlainService : Morvo::Singleton<TestPlainService> {
    // Static because it has to outlive the instances: Dispose ends each one, and the count of
    // creations must carry on across them.
    static inline int made = 0;
    // Belongs to one instance, so a new one starts from 0 again.
    int disposed = 0;
    void Initialize() override { ++made; }
    void OnDispose() override { ++disposed; }
};

// Either switch alone is enough to get the lines written, and with both off nothing may appear.
// The table covers off/off and each switch on its own.
TEST_F(Singletons, MorvoSingletonLinesFollowTheLogSwitches) {
    struct Case {
        bool logEnable, coreLogEnable, written;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "LogEnable=" << c.logEnable << " CoreLogEnable=" << c.coreLogEnable);
        Morvo::Logs::Settings().LogEnable = c.logEnable;
        Morvo::Logs::Settings().CoreLogEnable = c.coreLogEnable;
        logs.Clear();
        // Other tests may already have raised the static counter, so the check compares against
        // its value just before this case instead of a fixed number.
        const int before = TestPlainService::made;
        TestPlainService::Instance()->Dispose();
        EXPECT_EQ(TestPlainService::made, before + 1);
        std::vector<std::string> lines;
        // Collects the full text of each entry, so that the comparison also fixes the order and
        // rules out extra lines: one for the start, one for the end.
        for (auto& l : logs.Lines()) lines.push_back(l.text);
        if (c.written)
            EXPECT_EQ(lines, (std::vector<std::string>{"[Singleton][TestPlainService] Initialized",
                                                       "[Singleton][TestPlainService] Destroyed."}));
        else
            EXPECT_TRUE(lines.empty()) << logs.Text();
    }
    TestPlainService::Instance()->Dispose();  // nothing: no instance left after the first Dispose
}

// After Dispose the first pointer is not used again. Exists() turning false and a disposed count
// of 0 on the next instance show that the old one was let go and a new one made.
TEST_F(Singletons, MorvoDisposeEndsTheInstanceOnce) {
    TestPlainService* first = TestPlainService::Instance();
    first->Dispose();
    EXPECT_FALSE(TestPlainService::Exists());
    TestPlainService* second = TestPlainService::Instance();
    EXPECT_EQ(second->disposed, 0);
    second->Dispose();
    EXPECT_FALSE(TestPlainService::Exists());
}

// ---- data-asset singletons ---------------------------------------------------------------------

struct TestSettings : Morvo::SingletonResourcesScriptable<TestSettings> {
    float speed = 1;
    std::string label;
    void Fields(engine::Archive& a) {
        a.Field("speed", speed);
        a.Field("label", label);
    }
};
// Has no data file under the path built from its name. Instance() must then return null with an
// error rather than an object holding defaults.
struct MissingSettings : Morvo::SingletonResourcesScriptable<MissingSettings> {
    void Fields(engine::Archive&) {}
};

TEST_F(Singletons, ResourcesScriptableReadsItsDataFile) {
    Morvo::Logs::Settings().CoreLogEnable = true;
    TestSettings* s = TestSettings::Instance();
    ASSERT_NE(s, nullptr) << logs.Text();
    EXPECT_FLOAT_EQ(s->speed, 7.5f);
    EXPECT_EQ(s->label, "from file");
    EXPECT_TRUE(logs.Contains("[SingletonResourcesScriptable][TestSettings] Initialized.")) << logs.Text();
    // Ends the loaded instance before the missing-file half of the test; s must not be used from
    // here on.
    TestSettings::Destroy();

    EXPECT_EQ(MissingSettings::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "[SingletonResourcesScriptable][MissingSettings] Wrong resources path: "
                              "Scriptable/MissingSettings/MissingSettings"))
        << logs.Text();
}

}  // namespace
