/*
 * Makes the concrete character components known to the engine's registry, so that a template or
 * level can refer to them. The work is one function that makes one registration per class and
 * keeps no state of its own. The calls are grouped by the kind of character a component belongs
 * to, with the two shared contact components first.
 */
#include "characters/character_components.h"

#include "characters/bug_animation.h"
#include "characters/bug_attack.h"
#include "characters/bug_base.h"
#include "characters/bug_hitbox.h"
#include "characters/bug_move.h"
#include "characters/collision_hitbox.h"
#include "characters/communication_hitbox.h"
#include "characters/ghost_trail.h"
#include "characters/golbin_animation.h"
#include "characters/golbin_archer_animation.h"
#include "characters/golbin_archer_attack.h"
#include "characters/golbin_archer_base.h"
#include "characters/golbin_archer_hitbox.h"
#include "characters/golbin_archer_move.h"
#include "characters/golbin_attack.h"
#include "characters/golbin_base.h"
#include "characters/golbin_hitbox.h"
#include "characters/golbin_move.h"
#include "characters/golbinarcher_bullet.h"
#include "characters/hero_animation.h"
#include "characters/hero_attack.h"
#include "characters/hero_base.h"
#include "characters/hero_hitbox.h"
#include "characters/hero_loader.h"
#include "characters/hero_move.h"
#include "characters/hero_shop_loader.h"
#include "characters/hero_state_controller.h"
#include "characters/princess_animation.h"
#include "characters/princess_attack.h"
#include "characters/princess_base.h"
#include "characters/princess_hitbox.h"
#include "characters/princess_move.h"
#include "engine/registry.h"

// CharacterBase, CharacterMove and CharacterHitbox have pure virtual methods and cannot be
// created, so their concrete descendants are listed instead. A new kind of character needs its own
// body, mover, attack, hit box and animation added here.
void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    // Not tied to one kind: the first passes hazards to whichever body it is linked to, the second
    // reports meetings between characters.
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

    registry.Register<GolbinBase>();
    registry.Register<GolbinMove>();
    registry.Register<GolbinAttack>();
    registry.Register<GolbinHitbox>();
    registry.Register<GolbinAnimation>();

    registry.Register<GolbinArcherBase>();
    registry.Register<GolbinArcherMove>();
    registry.Register<GolbinArcherAttack>();
    registry.Register<GolbinArcherHitbox>();
    registry.Register<GolbinArcherAnimation>();
    // The arrow is a component too: GolbinArcherAttack looks for it on the object it spawns and
    // gives it a direction only if it is found.
    registry.Register<GolbinarcherBullet>();

    registry.Register<BugBase>();
    registry.Register<BugMove>();
    registry.Register<BugAttack>();
    registry.Register<BugHitbox>();
    registry.Register<BugAnimation>();

    registry.Register<PrincessBase>();
    registry.Register<PrincessMove>();
    registry.Register<PrincessAttack>();
    registry.Register<PrincessHitbox>();
    registry.Register<PrincessAnimation>();
}
