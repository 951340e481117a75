#include "objects/object_components.h"

#include "engine/registry.h"
#include "objects/bar.h"
#include "objects/pull_bar.h"
#include "objects/slider_bar.h"
#include "objects/sub_pull_bar.h"
#include "objects/sub_slider_bar.h"
#include "objects/barbell.h"
#include "objects/rock.h"
#include "objects/rope.h"
#include "objects/rope_holder.h"
#include "objects/spike_ball.h"
#include "objects/wood.h"

void RegisterObjectComponents(engine::ComponentRegistry& registry) {
    registry.Register<Bar>();
    registry.Register<PullBar>();
    registry.Register<SubPullBar>();
    registry.Register<SliderBar>();
    registry.Register<SubSliderBar>();
    registry.Register<ControlChild>();
    registry.Register<Rope>();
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
}
