#include "characters/character_components.h"

#include "characters/collision_hitbox.h"
#include "characters/communication_hitbox.h"
#include "characters/ghost_trail.h"
#include "characters/hero_animation.h"
#include "characters/hero_attack.h"
#include "characters/hero_base.h"
#include "characters/hero_hitbox.h"
#include "characters/hero_loader.h"
#include "characters/hero_move.h"
#include "characters/hero_shop_loader.h"
#include "characters/hero_state_controller.h"
#include "engine/registry.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<CollisionHitbox>();
    registry.Register<CommunicationHitbox>();

    registry.Register<HeroBase>();
    registry.Register<HeroMove>();
    registry.Register<HeroAttack>();
    registry.Register<HeroHitbox>();
    registry.Register<HeroAnimation>();
    registry.Register<HeroLoader>();
    registry.Register<HeroShopLoader>();
    registry.Register<HeroStateController>();
    registry.Register<GhostTrail>();
}
