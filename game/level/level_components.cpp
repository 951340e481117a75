#include "level/level_components.h"

#include "engine/registry.h"
#include "level/count_down_manager.h"
#include "level/item_gift_percent.h"

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<CountDownManager>();
    registry.Register<ItemGiftPercent>();
    registry.Register<GiftInHome>();
}
