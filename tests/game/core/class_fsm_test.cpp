// The class state machine: the order of actions in a frame and in a switch, which transition
// fires, the time accumulator and the steered-component lookup.
#include "core/class_fsm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"

using namespace Class_FSM;

namespace {

// One log for the states, transitions and controllers alike, so the order between them can be
// compared. It outlives a test, which is why the fixture and Frame() clear it.
std::vector<std::string> trace;

// The object being steered. Its two flags are the only conditions in these tests; transitions read
// them through a pointer to member.
class Walker : public engine::Component {
    ENGINE_COMPONENT(Walker)
public:
    bool tired = false;
    bool alarmed = false;
};

using Controller = StateController<Walker>;

// A state that writes its actions to the trace and offers the transitions it is given.
class TracedState : public State<Walker> {
public:
    explicit TracedState(std::string n) : name(std::move(n)) {}
    // The pointers are not owned: they refer to the transitions at file scope below, which live as
    // long as the states do.
    std::vector<Transition<Walker>*> transitions;
    Transitions<Walker> GetTransitions() override { return transitions; }
    void DoStartActions(Controller*) override { trace.push_back(name + ".start"); }
    void DoUpdateActions(Controller*) override { trace.push_back(name + ".update"); }
    void DoEndActions(Controller*) override { trace.push_back(name + ".end"); }

private:
    std::string name;
};

// Fires toward `next` when its condition holds for the steered walker.
class TracedTransition : public Transition<Walker> {
public:
    TracedTransition(std::string n, State<Walker>* next, bool Walker::*flag)
        : name(std::move(n)), next(next), flag(flag) {}
    // The check is traced before the flag is read, so the trace shows each time a transition was
    // asked, even if it refused. When it fires, the switch happens inside this call, so the
    // before, end, while, start and after actions are already traced when it returns true.
    bool CheckTransition(Controller* c) override {
        trace.push_back(name + ".check");
        Walker* w = c->ObjectBase();
        if (!w || !(w->*flag)) return false;
        c->TransitionToState(next, this);
        return true;
    }
    void DoBeforeTransitionActions(Controller*) override { trace.push_back(name + ".before"); }
    void DoWhileTransitionActions(Controller*) override { trace.push_back(name + ".while"); }
    void DoAfterTransitionActions(Controller*) override { trace.push_back(name + ".after"); }

private:
    std::string name;
    State<Walker>* next;
    bool Walker::*flag;
};

// Shared by every controller, as the game's states are.
TracedState idle("Idle"), walk("Walk"), rest("Rest"), flee("Flee");
// This and the next transition read the same flag but lead to different states, so the state
// reached tells which of the two won.
TracedTransition tiredToRest("Tired", &rest, &Walker::tired);
TracedTransition tiredToIdle("TiredToo", &idle, &Walker::tired);
TracedTransition alarm("Alarm", &flee, &Walker::alarmed);

class WalkerController : public Controller {
    ENGINE_COMPONENT(WalkerController)
public:
    std::vector<Transition<Walker>*> anyState;
    State<Walker>* first = &walk;
    bool driven = true;

    // The first state is set directly rather than through TransitionToState, so Initialize traces
    // only its start action, with no end action and no transition actions. The state is made
    // current before it is started.
    void StartStatrState() override {
        SetCurrentState(first);
        first->StartState(this);
    }
    Transitions<Walker> GetTransitionFromAnyState() override { return anyState; }
    void DoAlwaysActions() override { trace.push_back("always"); }

protected:
    // With `driven` off, a frame leaves the machine alone and a test can call Updating() itself.
    void Update() override {
        if (driven) Updating();
    }
};

// The members are initialised in the order they are written: the object must exist before
// components are added to it, and the walker is on it before the controller that looks it up.
struct Fsm : CoreFixture {
    engine::GameObject* object = run->CreateObject("Hero");
    Walker* walker = object->AddComponent<Walker>();
    WalkerController* controller = object->AddComponent<WalkerController>();

    // The states are shared by all tests in the file, so their transitions are set again for each
    // test. The order in walk.transitions matters: Tired is asked before TiredToo.
    Fsm() {
        trace.clear();
        walk.transitions = {&tiredToRest, &tiredToIdle};
        idle.transitions = {};
        rest.transitions = {};
        flee.transitions = {};
        controller->anyState = {&alarm};
    }
    // The trace afterwards holds exactly one fixed step, without what Initialize or earlier frames
    // wrote.
    void Frame() {
        trace.clear();
        run.Step(engine::Time::kFixedDeltaTime);
    }
};

TEST_F(Fsm, OneQuietFrame) {
    controller->Initialize();
    EXPECT_EQ(trace, (std::vector<std::string>{"Walk.start"}));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"always", "Alarm.check", "Walk.update", "Tired.check",
                                               "TiredToo.check"}));
    EXPECT_EQ(controller->CurrentState(), &walk);
}

// Both tired transitions would fire, yet TiredToo.check is absent from the trace: once Tired has
// switched to Rest, the remaining transitions of Walk are not asked.
TEST_F(Fsm, OnlyTheFirstOfTwoFiringTransitionsSwitchesInTheOrderOfTheActions) {
    controller->Initialize();
    walker->tired = true;
    Frame();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"always", "Alarm.check", "Walk.update", "Tired.check", "Tired.before",
                                        "Walk.end", "Tired.while", "Rest.start", "Tired.after"}));
    EXPECT_EQ(controller->CurrentState(), &rest);
}

TEST_F(Fsm, AnyStateTransitionSwitchesBeforeTheUpdateOfTheNewState) {
    controller->Initialize();
    walker->alarmed = true;
    walker->tired = true;  // Walk's own transitions are no longer asked: Flee is current by then
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"always", "Alarm.check", "Alarm.before", "Walk.end",
                                               "Alarm.while", "Flee.start", "Alarm.after", "Flee.update"}));
    EXPECT_EQ(controller->CurrentState(), &flee);
}

// Rest offers no transitions, so `tired` has no effect over five frames, while the any-state alarm
// moves it in one.
TEST_F(Fsm, AStateWithoutTransitionsIsLeftOnlyFromAnyState) {
    controller->first = &rest;
    controller->Initialize();
    walker->tired = true;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(controller->CurrentState(), &rest);
    walker->alarmed = true;
    Frame();
    EXPECT_EQ(controller->CurrentState(), &flee);
}

// A real transition is passed in both calls, so the empty trace shows that its own actions are
// skipped too, not just the start and end of the states.
TEST_F(Fsm, SwitchingToTheCurrentStateOrToNothingDoesNothing) {
    controller->Initialize();
    trace.clear();
    controller->TransitionToState(&walk, &tiredToRest);
    controller->TransitionToState(nullptr, &tiredToRest);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(controller->CurrentState(), &walk);
}

TEST_F(Fsm, ElapsedTimeCountsFramesAndSurvivesSwitches) {
    controller->Initialize();
    EXPECT_TRUE(controller->CheckIfCountDownElapsed(0)) << "0 s has elapsed before the first frame";
    EXPECT_FALSE(controller->CheckIfCountDownElapsed(0.01f));
    for (int i = 0; i < 5; ++i) Frame();
    // Five frames of 0.02 s give 0.1 s; the sixth, in which the switch to Rest happens, brings it
    // to 0.12 s. Only OnExitState below sets the clock back to 0.
    EXPECT_NEAR(controller->StateTimeElapsed(), 0.1f, 1e-5f);
    walker->tired = true;
    Frame();
    EXPECT_EQ(controller->CurrentState(), &rest);
    EXPECT_NEAR(controller->StateTimeElapsed(), 0.12f, 1e-5f) << "a switch does not reset the clock";
    controller->OnExitState();
    EXPECT_FLOAT_EQ(controller->StateTimeElapsed(), 0);
}

// Frames still run at time scale 0, so the clock must add game time and not count steps.
TEST_F(Fsm, ElapsedTimeFollowsGameSpeed) {
    controller->Initialize();
    engine::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(controller->StateTimeElapsed(), 0);
    engine::SetTimeScale(1);
}

TEST_F(Fsm, ObjectBaseIsFoundOnTheSameObjectOrLogged) {
    EXPECT_EQ(controller->ObjectBase(), walker);

    engine::GameObject* lonely = run->CreateObject("Lonely");
    auto* orphan = lonely->AddComponent<WalkerController>();
    orphan->driven = false;
    EXPECT_EQ(orphan->ObjectBase(), nullptr);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Character is NULL")) << logs.Text();
}

// The transition would write Tired.check as soon as it was asked, so an empty trace proves that
// the helper returned before reaching it, for null and for a destroyed controller alike.
TEST_F(Fsm, HelperIgnoresAMissingOrDestroyedController) {
    Transition<Walker>* list[] = {&tiredToRest};
    ClassFSMHelper::CheckTransition<Walker>(list, nullptr);
    run->Destroy(object);  // pending until the end of the frame, but already counts as destroyed
    ClassFSMHelper::CheckTransition<Walker>(list, controller);
    EXPECT_TRUE(trace.empty());
}

// The calls go through the base type, which knows nothing of Walker. `driven` is off, so the
// single Updating() is what moves the machine to Rest.
TEST_F(Fsm, TheNonGenericBaseDrivesTheMachine) {
    controller->driven = false;
    StateController<>* base = controller;
    base->Initialize();
    walker->tired = true;
    base->Updating();
    EXPECT_EQ(controller->CurrentState(), &rest);
}

}  // namespace
