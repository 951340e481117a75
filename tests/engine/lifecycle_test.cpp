// Order of the life-cycle calls, safe refs and both kinds of destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "test_runtime.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

// Points at the lines of the fixture now running and is null otherwise. Log checks for null, so a
// Recorder that outlives the test body writes nowhere.
std::vector<std::string>* journal = nullptr;

// A component that journals its life-cycle calls as "label.Call" and then runs the matching hook,
// if one is set. The update calls only raise counters and are left out of the journal, so
// lines.back() still names the last life-cycle call after a frame has run.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label = "r";
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy;
    int updates = 0, fixedUpdates = 0;
    void Fields(engine::Archive& a) override { a.Field("label", label); }

protected:
    // The label is read at the moment of the call. A Recorder renamed after AddComponent on an
    // active object has already logged "r.Awake", while its later calls carry the new name.
    void Log(const char* what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    // The count goes up before the hook runs, so an update whose hook throws is still counted.
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override {}
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override {
        Log("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

struct Lifecycle : ::testing::Test {
    std::vector<std::string> lines;
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    void SetUp() override { journal = &lines; }
    // Runs before the members of the fixture are destroyed, so whatever calls a Recorder gets
    // while run comes down find no journal and add no lines.
    void TearDown() override { journal = nullptr; }
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    GameObject* g = run->CreateObject("A");
    auto* r = g->AddComponent<Recorder>();
    EXPECT_EQ(lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    // One frame of 0.02 s holds exactly one fixed step, hence the single fixedUpdates below.
    run->Frame(0.02f);
    EXPECT_EQ(lines.back(), "r.Start");
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(r->fixedUpdates, 1);
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationToAwake) {
    GameObject* g = run->CreateObject("A");
    // Switched off before the component is added. On an active object, AddComponent itself would
    // have called Awake and OnEnable.
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    run->Frame(0.02f);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(r->updates, 0);
    g->SetActive(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g->SetActive(false);
    EXPECT_EQ(lines.back(), "r.OnDisable");
}

TEST_F(Lifecycle, ChildFollowsParentActivation) {
    GameObject* parent = run->CreateObject("P");
    GameObject* child = run->CreateObject("C", &parent->GetTransform());
    auto* r = child->AddComponent<Recorder>();
    // The child's own flag stays set, so ActiveSelf is still true. ActiveInHierarchy also asks the
    // parents, and that is the answer which decides whether components update.
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    run->Frame(0.02f);
    EXPECT_EQ(r->updates, 0);
    parent->SetActive(true);
    run->Frame(0.02f);
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, DisabledComponentDoesNotUpdateAndStartsOnlyWhenEnabled) {
    GameObject* g = run->CreateObject("A");
    auto* r = g->AddComponent<Recorder>();
    // Awake and OnEnable have already run inside AddComponent, but Start has not. It stays owed
    // until the first frame that finds the component enabled, and it is then paid once.
    r->SetEnabled(false);
    run->Frame(0.02f);
    EXPECT_EQ(r->updates, 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.Start"), 0);
    r->SetEnabled(true);
    run->Frame(0.02f);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "r.Start"), 1);
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
    GameObject* g = run->CreateObject("A");
    auto* r = g->AddComponent<Recorder>();
    Ref<GameObject> ref(g);
    Ref<Recorder> rref(r);
    // Destroy marks the object at once, so Destroyed() is true, yet refs to it still hold until
    // the frame is over.
    run->Destroy(g);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(g->Destroyed());
    run->Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    // The last two lines are compared, which fixes the order: the component is disabled first and
    // destroyed after that.
    EXPECT_EQ(lines[lines.size() - 2], "r.OnDisable");
    EXPECT_EQ(lines.back(), "r.OnDestroy");
}

TEST_F(Lifecycle, DestroyImmediateInsideAwakeIsSafe) {
    // The pattern of a duplicate singleton: it removes its own object while being created.
    GameObject* g = run->CreateObject("Dup");
    // Both Recorders join while the object is inactive, so their Awakes wait for SetActive(true).
    // On an active object the first Awake would run inside AddComponent, before onAwake could be
    // assigned.
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    r->onAwake = [&](Recorder& self) { run->DestroyImmediate(&self.GetGameObject()); };
    auto* second = g->AddComponent<Recorder>();
    second->label = "second";
    Ref<GameObject> ref(g);
    g->SetActive(true);
    EXPECT_FALSE(ref);
    // The first Awake destroys the object halfway through its activation, so the walk over its
    // components has to stop before it reaches the second one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "second.Awake"), 0);
    // A frame after the destruction shows that the run can go on without the object that vanished
    // during its activation.
    run->Frame(0.02f);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
    GameObject* p = run->CreateObject("P");
    GameObject* c = run->CreateObject("C", &p->GetTransform());
    // Renamed after Awake, so only the later calls carry this label. The journal ends up with
    // "r.Awake" but "child.OnDestroy".
    c->AddComponent<Recorder>()->label = "child";
    Ref<GameObject> child(c);
    run->DestroyImmediate(p);
    EXPECT_FALSE(child);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "child.OnDestroy"), lines.end());
    EXPECT_TRUE(run->Roots().empty());
}

TEST_F(Lifecycle, ChildrenKeepTheirOrderWhicheverOneLeaves) {
    GameObject* p = run->CreateObject("P");
    GameObject* other = run->CreateObject("Other");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 7; ++i) kids.push_back(run->CreateObject(std::to_string(i), &p->GetTransform()));
    auto names = [&] {
        std::string out;
        for (const engine::Transform* t : p->GetTransform().Children()) out += t->Owner().Name();
        return out;
    };
    // Of 0123456, the children 0 and 6 leave, then 2 is destroyed, then 4 leaves. That keeps 1, 3
    // and 5 in their old order and puts 0, 6 and 4 under Other.
    kids[0]->GetTransform().SetParent(&other->GetTransform());  // the first
    kids[6]->GetTransform().SetParent(&other->GetTransform());  // the last
    run->DestroyImmediate(kids[2]);                             // one a little in
    kids[4]->GetTransform().SetParent(&other->GetTransform());  // one past the middle
    EXPECT_EQ(names(), "135");
    EXPECT_EQ(other->GetTransform().ChildCount(), 3u);
    // A child that comes back joins at the end and does not regain its former place, so 135
    // becomes 1350.
    kids[0]->GetTransform().SetParent(&p->GetTransform());
    EXPECT_EQ(names(), "1350");
    run->DestroyImmediate(p);
    // Only objects without a parent count as roots, so Other is the one left and the two children
    // it still holds add nothing.
    EXPECT_EQ(run->Roots().size(), 1u);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* g = run->CreateObject("A");
    auto* r = g->AddComponent<Recorder>();
    Recorder* added = nullptr;
    // The guard makes the hook add one component in the first frame only; without it every update
    // would add another.
    r->onUpdate = [&](Recorder& self) {
        if (!added) {
            added = self.GetGameObject().AddComponent<Recorder>();
            added->label = "late";
        }
    };
    run->Frame(0.02f);
    ASSERT_NE(added, nullptr);
    // A component added in the middle of an update pass is not picked up by that same pass.
    EXPECT_EQ(added->updates, 0);
    run->Frame(0.02f);
    EXPECT_EQ(added->updates, 1);
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
    GameObject* g = run->CreateObject("A");
    auto* bad = g->AddComponent<Recorder>();
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    auto* good = g->AddComponent<Recorder>();
    engine::LogCapture logs;
    run->Frame(0.02f);
    // The exception ends the one call that threw, not the pass over the components, so the second
    // Recorder still gets its update.
    EXPECT_EQ(good->updates, 1);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Recorder.Update failed: boom"));
}

TEST_F(Lifecycle, TimeScaleZeroStopsFixedStepsNotFrames) {
    GameObject* g = run->CreateObject("A");
    auto* r = g->AddComponent<Recorder>();
    run->GetTime().timeScale = 0;
    // RunFor cuts 0.2 s into ten frames of 0.02 s. Updates follow the frames, while fixed steps
    // follow scaled time, which stands still here.
    run->RunFor(0.2f);
    EXPECT_EQ(r->fixedUpdates, 0);
    EXPECT_EQ(r->updates, 10);
    run->GetTime().timeScale = 0.5f;
    // Ten more frames at half speed give 0.1 s of scaled time, which is five fixed steps of 0.02
    // s. Unscaled time counts both runs in full, 0.2 + 0.2 = 0.4.
    run->RunFor(0.2f);
    EXPECT_EQ(r->fixedUpdates, 5);
    EXPECT_NEAR(run->GetTime().time, 0.1, 1e-6);
    EXPECT_NEAR(run->GetTime().unscaledTime, 0.4, 1e-6);
}

TEST_F(Lifecycle, RefsReadEmptyAfterDestructionAndNeverNameANewObject) {
    GameObject* a = run->CreateObject("A");
    Ref<GameObject> ref(a);
    run->DestroyImmediate(a);
    run->Frame(0.02f);
    GameObject* b = run->CreateObject("B");  // may reuse the slot
    // The ref has to stay empty even if the new object took over the old slot, so a slot alone
    // cannot be what identifies an object.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(Lifecycle, KeptAliveObjectsSurviveASceneLoad) {
    // The same scene stands at both indices, so the final check on index 1 depends on which entry
    // was loaded and not on what the scene holds.
    run->SetSceneList({"Scenes/EmptyScene", "Scenes/EmptyScene"});
    GameObject* kept = run->CreateObject("Kept");
    run->DontDestroyOnLoad(kept);
    // Created after its parent was marked and never marked itself: it survives because it hangs
    // under a kept object when the scene changes.
    GameObject* child = run->CreateObject("KeptChild", &kept->GetTransform());
    GameObject* gone = run->CreateObject("Gone");
    Ref<GameObject> k(kept), c(child), g(gone);
    run->LoadScene(1);
    run->Frame(0.02f);
    EXPECT_TRUE(k);
    EXPECT_TRUE(c);
    EXPECT_FALSE(g);
    EXPECT_EQ(run->ActiveSceneIndex(), 1);
}

TEST_F(Lifecycle, BackgroundSceneLoadFinishesOnALaterFrame) {
    run->SetSceneList({"Scenes/EmptyScene"});
    bool called = false;
    // The returned handle reports progress through done. The callback holds a reference to called,
    // which therefore has to live until the load has finished.
    auto load = run->LoadSceneAsync(0, [&] { called = true; });
    EXPECT_FALSE(load->done);
    run->Frame(0.02f);
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(called);
    EXPECT_EQ(run->ActiveSceneIndex(), 0);
}

class Pausable : public Component {
    ENGINE_COMPONENT(Pausable)
public:
    std::vector<bool> seen;

protected:
    void OnApplicationPause(bool p) override { seen.push_back(p); }
};

TEST_F(Lifecycle, PauseReachesRunningComponents) {
    auto* p = run->CreateObject("A")->AddComponent<Pausable>();
    run->SetPaused(true);
    // A repeated request changes nothing and sends no call, so the component sees true once and
    // then false.
    run->SetPaused(true);
    run->SetPaused(false);
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

}  // namespace
