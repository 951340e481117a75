/*
 * Fills in which transitions each state offers and the few actions that touch the hero: walking
 * drives his mover, and entering the dead state calls Die. The hero is fetched from the controller
 * on each call, and a missing controller, hero or mover makes the call do nothing.
 */
#include "characters/hero_states.h"

#include "characters/hero_base.h"
#include "characters/hero_move.h"

bool HeroIsDeadTransition::CheckTransition(Class_FSM::StateController<HeroBase>* controller) {
    HeroBase* hero = controller ? controller->ObjectBase() : nullptr;
    if (!hero || !hero->IsDead()) return false;
    // HeroDeadState is named here and not in a constructor, so building the transition does not
    // build the state.
    controller->TransitionToState(HeroDeadState::Instance(), this);
    return true;
}

HeroIdleState::HeroIdleState()
    : transitions{HeroCanMoveTransition::Instance(), HeroIsCommunicateTransition::Instance(),
                  HeroEquipWeaponTransition::Instance()} {}

HeroMoveState::HeroMoveState()
    : transitions{HeroIsCommunicateTransition::Instance(), HeroEquipWeaponTransition::Instance()} {}

void HeroMoveState::DoUpdateActions(Class_FSM::StateController<HeroBase>* controller) {
    if (HeroBase* hero = controller ? controller->ObjectBase() : nullptr)
        if (HeroMove* move = hero->HeroMove()) move->MoveToTarget();
}

void HeroMoveState::DoEndActions(Class_FSM::StateController<HeroBase>* controller) {
    // Leaving the walk stops the mover, which also clears its enableMove.
    if (HeroBase* hero = controller ? controller->ObjectBase() : nullptr)
        if (HeroMove* move = hero->HeroMove()) move->StopMove();
}

HeroEquipState::HeroEquipState()
    : transitions{HeroOutEquipTransition::Instance(), HeroIsCommunicateTransition::Instance()} {}

HeroCommunitcateState::HeroCommunitcateState() : transitions{HeroOutCommunicateTransition::Instance()} {}

// HeroIsDeadTransition leads here only when IsDead already holds, so by that route Die is called
// on a hero who is dead.
void HeroDeadState::DoStartActions(Class_FSM::StateController<HeroBase>* controller) {
    if (HeroBase* hero = controller ? controller->ObjectBase() : nullptr) hero->Die();
}
