#pragma once
// A small state machine whose states and transitions are shared plain objects and whose
// controller is a component on the object it steers. Transitions test their own condition and,
// when it holds, switch the state themselves through TransitionToState. One frame of a driven
// machine (Updating): always-actions, any-state transitions, the current state's update actions
// and its own transitions, then the time accumulator; at most one transition of each list fires.
#include <span>

#include "core/logs.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/time.h"

namespace Class_FSM {

template <class T = void>
class StateController;
template <class T>
class State;
template <class T>
class Transition;

// The controller as other components see it, without knowing what it steers.
template <>
class StateController<void> : public engine::Component {
public:
    virtual void Initialize() {}
    virtual void Updating() {}
    virtual void Destroy() {}
};

// A list of transitions; empty stands for "no transitions at all".
template <class T>
using Transitions = std::span<Transition<T>* const>;

class ClassFSMHelper {
public:
    // Tries the transitions in order and stops after the first that fires.
    template <class T>
    static void CheckTransition(Transitions<T> transitions, StateController<T>* controller) {
        if (!controller || controller->GetGameObject().Destroyed() || transitions.empty()) return;
        for (Transition<T>* transition : transitions)
            if (transition && transition->CheckTransition(controller)) return;
    }
};

// States keep nothing per controller, so one instance serves every controller.
template <class T>
class State {
public:
    virtual ~State() = default;

    virtual engine::Color SceneGizmoColor() const { return engine::Color::White(); }
    virtual Transitions<T> GetTransitions() { return {}; }
    virtual void DoStartActions(StateController<T>* controller) = 0;
    virtual void DoUpdateActions(StateController<T>* controller) = 0;
    virtual void DoEndActions(StateController<T>* controller) = 0;

    void StartState(StateController<T>* controller) { DoStartActions(controller); }
    void UpdateState(StateController<T>* controller) {
        DoUpdateActions(controller);
        CheckTransitions(controller);
    }
    void EndState(StateController<T>* controller) { DoEndActions(controller); }
    void CheckTransitions(StateController<T>* controller) {
        Transitions<T> transitions = GetTransitions();
        if (!transitions.empty()) ClassFSMHelper::CheckTransition(transitions, controller);
    }
};

template <class T>
class Transition {
public:
    virtual ~Transition() = default;

    // Fires by calling controller->TransitionToState(next, this) and returning true.
    virtual bool CheckTransition(StateController<T>* controller) = 0;
    virtual void DoBeforeTransitionActions(StateController<T>* controller) = 0;
    virtual void DoWhileTransitionActions(StateController<T>* controller) = 0;
    virtual void DoAfterTransitionActions(StateController<T>* controller) = 0;
};

template <class T>
class StateController : public StateController<void> {
public:
    void Initialize() override { StartStatrState(); }

    // Once per frame, by whoever drives the machine, after Initialize.
    void Updating() override {
        DoAlwaysActions();
        CheckTransitionFromAnyStates();
        if (currentState) currentState->UpdateState(this);
        stateTimeElapsed += engine::GameTime().Delta();
    }

    // Sets currentState to the first state and starts it.
    virtual void StartStatrState() = 0;
    virtual Transitions<T> GetTransitionFromAnyState() = 0;
    virtual void DoAlwaysActions() = 0;
    // Nothing calls this on its own: a state that times itself resets the clock here.
    virtual void OnExitState() { stateTimeElapsed = 0; }

    // The steered component, looked up on this object the first time.
    T* ObjectBase() {
        if (T* known = objectBase.Get()) return known;
        objectBase = GetComponent<T>();
        if (!objectBase) Logs::LogError("Character is NULL", this);
        return objectBase.Get();
    }

    void CheckTransitionFromAnyStates() {
        ClassFSMHelper::CheckTransition(GetTransitionFromAnyState(), this);
    }

    // The switch, in the order the actions rely on. The elapsed time is left as it is.
    void TransitionToState(State<T>* nextState, Transition<T>* transition) {
        if (!nextState || nextState == currentState) return;
        if (transition) transition->DoBeforeTransitionActions(this);
        if (currentState) currentState->EndState(this);
        if (transition) transition->DoWhileTransitionActions(this);
        SetCurrentState(nextState);
        nextState->StartState(this);
        if (transition) transition->DoAfterTransitionActions(this);
    }

    void SetCurrentState(State<T>* state) { currentState = state; }
    State<T>* CurrentState() const { return currentState; }
    float StateTimeElapsed() const { return stateTimeElapsed; }

    bool CheckIfCountDownElapsed(float duration) const { return duration <= stateTimeElapsed; }

protected:
    engine::Ref<T> objectBase;
    State<T>* currentState = nullptr;
    float stateTimeElapsed = 0;
};

}  // namespace Class_FSM
