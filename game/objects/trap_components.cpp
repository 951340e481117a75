/*
 * Passes each trap component type to the registry as a template argument, which is why their full
 * headers are included here. A new trap needs both its include and a line in the function before
 * data can name it.
 */
#include "objects/trap_components.h"

#include "engine/registry.h"
#include "objects/traps/arrow_in_trap.h"
#include "objects/traps/arrow_trap.h"
#include "objects/traps/bear_trap.h"
#include "objects/traps/dragon_head.h"
#include "objects/traps/explosion_effect.h"
#include "objects/traps/fan.h"
#include "objects/traps/flame_jet.h"
#include "objects/traps/mine.h"
#include "objects/traps/red_brick.h"
#include "objects/traps/saw.h"
#include "objects/traps/spike.h"
#include "objects/traps/tower_background.h"
#include "objects/traps/trigger_spike.h"
#include "objects/traps/wall.h"
#include "objects/traps/wall_creation.h"

void RegisterTrapComponents(engine::ComponentRegistry& registry) {
    registry.Register<Spike>();
    registry.Register<TriggerSpike>();
    registry.Register<ArrowTrap>();
    // Arrows are registered apart from their trap, which holds them as plain objects and looks
    // this component up when it fires.
    registry.Register<ArrowInTrap>();
    registry.Register<BearTrap>();
    registry.Register<Mine>();
    registry.Register<ExplosionEffect>();
    registry.Register<Saw>();
    registry.Register<DragonHead>();
    registry.Register<FlameJet>();
    registry.Register<Fan>();
    registry.Register<RedBrick>();
    registry.Register<Wall>();
    registry.Register<WallCreation>();
    registry.Register<TowerBackground>();
}
