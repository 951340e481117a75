#pragma once
// A block of water as the level editor keeps it: its colours and its drops (the editor fills
// the list with the block's children). Nothing reads it in play.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class ObjectWaterBlock : public engine::Component {
    ENGINE_COMPONENT(ObjectWaterBlock)
public:
    void Fields(engine::Archive& a) override;

    engine::Color GlowColor{1, 1, 1, 0.4f};
    engine::Color StrokeColor{0.015686275f, 0.6117647f, 1, 1};
    std::vector<engine::Ref<engine::GameObject>> WaterDropsObjects;
};
