/*
 * Declares the states and transitions as stateless objects shared by all heroes: each hook
 * receives the controller and finds its hero through it. A state lists the transitions that may
 * leave it, and a transition tests its condition and performs the switch itself. Since one
 * instance serves every controller, data about a particular hero must not be stored in these
 * classes.
 */
#pragma once
// The hero's situations as a state machine: standing, walking, arming himself, meeting someone,
// dead. Nothing drives it in play (the body runs the mover itself), so it only names them; a
// scene that wants it driven calls the controller's Initialize once and Updating each frame.
#include <array>

#include "core/class_fsm.h"
#include "engine/math.h"

// A forward declaration is enough, because this header uses HeroBase only as a template argument
// and through pointers to the controller; the code that calls its methods includes the full class.
class HeroBase;

// Common base that fixes the owner type to HeroBase, so the concrete states need not repeat it.
class HeroState : public Class_FSM::State<HeroBase> {};
// Gives the before, while and after hooks empty bodies, leaving CheckTransition as the one method
// a concrete transition here supplies.
class HeroTransition : public Class_FSM::Transition<HeroBase> {
public:
    void DoBeforeTransitionActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoWhileTransitionActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoAfterTransitionActions(Class_FSM::StateController<HeroBase>*) override {}
};

// Shared instances, made on first use.
template <class T>
struct SharedInstance {
    // The static local is built once, on the first call, and the language makes that safe across
    // threads. Callers share the pointer and must not delete it. A constructor of T must not ask
    // for its own Instance, directly or through another class, as re-entering the initialisation
    // is undefined.
    static T* Instance() {
        static T instance;
        return &instance;
    }
};

// ---- transitions ----------------------------------------------------------------------------

class HeroIsDeadTransition : public HeroTransition, public SharedInstance<HeroIsDeadTransition> {
public:
    // True means the switch to HeroDeadState has already been requested, so the caller has nothing
    // more to start. A null controller or hero gives false.
    bool CheckTransition(Class_FSM::StateController<HeroBase>* controller) override;
};

// The ones below never hold: the situations they would detect are the mover's and body's own.
class HeroCanMoveTransition : public HeroTransition, public SharedInstance<HeroCanMoveTransition> {
public:
    // Listed by HeroIdleState alone; while it returns false, standing does not lead to walking.
    bool CheckTransition(Class_FSM::StateController<HeroBase>*) override { return false; }
};
class HeroIsCommunicateTransition : public HeroTransition,
                                    public SharedInstance<HeroIsCommunicateTransition> {
public:
    bool CheckTransition(Class_FSM::StateController<HeroBase>*) override { return false; }
};
class HeroEquipWeaponTransition : public HeroTransition, public SharedInstance<HeroEquipWeaponTransition> {
public:
    // Offered while standing and while walking, the two states from which he could begin arming
    // himself.
    bool CheckTransition(Class_FSM::StateController<HeroBase>*) override { return false; }
};
class HeroOutEquipTransition : public HeroTransition, public SharedInstance<HeroOutEquipTransition> {
public:
    // Listed by HeroEquipState alone, as its way back out of arming.
    bool CheckTransition(Class_FSM::StateController<HeroBase>*) override { return false; }
};
class HeroOutCommunicateTransition : public HeroTransition,
                                     public SharedInstance<HeroOutCommunicateTransition> {
public:
    // The sole entry of HeroCommunitcateState, so while it is false only the controller's
    // any-state death transition can end a meeting.
    bool CheckTransition(Class_FSM::StateController<HeroBase>*) override { return false; }
};

// ---- states ---------------------------------------------------------------------------------

class HeroIdleState : public HeroState, public SharedInstance<HeroIdleState> {
public:
    HeroIdleState();
    engine::Color SceneGizmoColor() const override { return {0, 1, 0, 1}; }
    // The returned list refers to pointers to shared instances, so asking for it creates no
    // transitions.
    Class_FSM::Transitions<HeroBase> GetTransitions() override { return transitions; }
    void DoStartActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoUpdateActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoEndActions(Class_FSM::StateController<HeroBase>*) override {}

private:
    // The size has to match the constructor's list: more entries would not compile, and fewer
    // would leave null pointers at the end for whoever walks the list.
    std::array<Class_FSM::Transition<HeroBase>*, 3> transitions;
};

// The one state with work on each update: it moves the hero toward his target while active and
// stops him on leaving.
class HeroMoveState : public HeroState, public SharedInstance<HeroMoveState> {
public:
    HeroMoveState();
    engine::Color SceneGizmoColor() const override { return {0, 0, 1, 1}; }
    Class_FSM::Transitions<HeroBase> GetTransitions() override { return transitions; }
    void DoStartActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoUpdateActions(Class_FSM::StateController<HeroBase>* controller) override;
    void DoEndActions(Class_FSM::StateController<HeroBase>* controller) override;

private:
    // One entry fewer than the idle state has, since he is already walking and needs no
    // HeroCanMoveTransition.
    std::array<Class_FSM::Transition<HeroBase>*, 2> transitions;
};

class HeroEquipState : public HeroState, public SharedInstance<HeroEquipState> {
public:
    HeroEquipState();
    engine::Color SceneGizmoColor() const override { return engine::Color::White(); }
    Class_FSM::Transitions<HeroBase> GetTransitions() override { return transitions; }
    void DoStartActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoUpdateActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoEndActions(Class_FSM::StateController<HeroBase>*) override {}

private:
    // Leaving the arming state is listed ahead of meeting someone; keep that order in mind if
    // these checks are given real conditions.
    std::array<Class_FSM::Transition<HeroBase>*, 2> transitions;
};

class HeroCommunitcateState : public HeroState, public SharedInstance<HeroCommunitcateState> {
public:
    HeroCommunitcateState();
    engine::Color SceneGizmoColor() const override { return {1, 0.92f, 0.016f, 1}; }
    Class_FSM::Transitions<HeroBase> GetTransitions() override { return transitions; }
    void DoStartActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoUpdateActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoEndActions(Class_FSM::StateController<HeroBase>*) override {}

private:
    // Neither arming nor walking is listed, so a meeting has to end before either can begin.
    std::array<Class_FSM::Transition<HeroBase>*, 1> transitions;
};

// No way out: once dead he stays dead.
class HeroDeadState : public HeroState, public SharedInstance<HeroDeadState> {
public:
    engine::Color SceneGizmoColor() const override { return {0.5f, 0.5f, 0.5f, 1}; }
    // The only hook here with an effect. It has no transition list of its own and relies on what
    // State provides.
    void DoStartActions(Class_FSM::StateController<HeroBase>* controller) override;
    void DoUpdateActions(Class_FSM::StateController<HeroBase>*) override {}
    void DoEndActions(Class_FSM::StateController<HeroBase>*) override {}
};
