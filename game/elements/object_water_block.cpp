/*
 * Binds the block's two colours and its drop list to named archive fields.
 */
#include "elements/object_water_block.h"

#include "engine/game_object.h"

void ObjectWaterBlock::Fields(engine::Archive& a) {
    a.Field("GlowColor", GlowColor);
    a.Field("StrokeColor", StrokeColor);
    a.Field("WaterDropsObjects", WaterDropsObjects);
}
