/*
 * Starts the machine in HeroIdleState and offers HeroIsDeadTransition from any state.
 */
#include "characters/hero_state_controller.h"

HeroStateController::HeroStateController() : transitions{HeroIsDeadTransition::Instance()} {}

void HeroStateController::StartStatrState() {
    currentState = HeroIdleState::Instance();
    currentState->StartState(this);
}
