/*
 * Hands the level object component types to the engine's registry in one unconditional run. Each
 * type is passed as a template argument, so a new component needs its header included above as
 * well as a line in the function.
 */
#include "objects/object_components.h"

#include "engine/registry.h"
#include "objects/bar.h"
#include "objects/barbell.h"
#include "objects/chest.h"
#include "objects/coin_pile.h"
#include "objects/door.h"
#include "objects/impact_spark.h"
#include "objects/link_glow.h"
#include "objects/object_pile_of_gold.h"
#include "objects/portal.h"
#include "objects/pull_bar.h"
#include "objects/rock.h"
#include "objects/rope.h"
#include "objects/rope_holder.h"
#include "objects/slider_bar.h"
#include "objects/special_gift.h"
#include "objects/spike_ball.h"
#include "objects/spin.h"
#include "objects/sub_pull_bar.h"
#include "objects/sub_slider_bar.h"
#include "objects/teleport.h"
#include "objects/teleport_manager.h"
#include "objects/teleport_move.h"
#include "objects/trigger_door.h"
#include "objects/twinkle.h"
#include "objects/weapon.h"
#include "objects/wood.h"

void RegisterObjectComponents(engine::ComponentRegistry& registry) {
    registry.Register<Bar>();
    registry.Register<PullBar>();
    registry.Register<SubPullBar>();
    registry.Register<SliderBar>();
    registry.Register<SubSliderBar>();
    registry.Register<ControlChild>();
    registry.Register<ImpactSpark>();
    // Door looks for a LinkGlow on its halo object and skips the tint and the flare when it finds
    // none, so the two registrations belong together.
    registry.Register<Door>();
    registry.Register<TriggerDoor>();
    registry.Register<Portal>();
    registry.Register<Teleport>();
    registry.Register<TeleportManager>();
    registry.Register<TeleportMove>();
    registry.Register<Chest>();
    registry.Register<ObjectPileOfGold>();
    // Door and the gold pile derive from ObjectInGame, while this type derives straight from the
    // engine's Component. ObjectInGame itself is not registered, only concrete types are.
    registry.Register<CoinPile>();
    registry.Register<SpecialGift>();
    registry.Register<Weapon>();
    registry.Register<Rope>();
    // No included header is named after this type or the ones down to ChestRope; they arrive
    // through the other headers, so removing an include that seems unrelated can break these
    // lines.
    registry.Register<ObjectInGameRope>();
    registry.Register<RockRope>();
    registry.Register<WoodRope>();
    registry.Register<BarbellRope>();
    registry.Register<SpikeBallRope>();
    registry.Register<MineRope>();
    registry.Register<ChestRope>();
    registry.Register<Rock>();
    registry.Register<Wood>();
    registry.Register<WoodFlame>();
    registry.Register<Barbell>();
    registry.Register<SpikeBall>();
    // Looks that the templates put on the objects' pictures.
    registry.Register<LinkGlow>();
    registry.Register<Twinkle>();
    registry.Register<Spin>();
}
