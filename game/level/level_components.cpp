/*
 * One call puts the level flow's component classes into the registry it is given, then passes that
 * registry's limits to SetGameFieldLimits. It keeps no state of its own.
 */
#include "level/level_components.h"

#include "engine/registry.h"
#include "level/count_down_manager.h"
#include "level/field_limits.h"
#include "level/ingame_process.h"
#include "level/item_gift_percent.h"
#include "level/level_data.h"
#include "level/level_manager.h"
#include "level/level_shape.h"
#include "level/life_remain_infor.h"
#include "level/normal_life_shower.h"
#include "level/resources_data.h"

// A new level component needs its own Register line here, since nothing finds component classes by
// itself.
void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<CountDownManager>();
    registry.Register<ItemGiftPercent>();
    registry.Register<GiftInHome>();
    registry.Register<LevelData>();
    registry.Register<LevelManager>();
    registry.Register<LevelShape>();
    registry.Register<ResourcesData>();
    registry.Register<IngameProcess>();
    registry.Register<LifeRemainInfor>();
    registry.Register<NormalLifeShower>();
    SetGameFieldLimits(registry.Limits());
}
