#pragma once
// The hero's state machine controller: it starts standing, and only death moves it.
#include <array>

#include "characters/hero_base.h"
#include "characters/hero_states.h"
#include "core/class_fsm.h"

class HeroStateController : public Class_FSM::StateController<HeroBase> {
    ENGINE_COMPONENT(HeroStateController)
public:
    HeroStateController();

    void StartStatrState() override;
    Class_FSM::Transitions<HeroBase> GetTransitionFromAnyState() override { return transitions; }
    void DoAlwaysActions() override {}

private:
    std::array<Class_FSM::Transition<HeroBase>*, 1> transitions;
};
