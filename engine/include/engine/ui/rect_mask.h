#pragma once
// Clips the element's children to its rectangle (its upright bounds when turned), for drawing and
// for the pointer alike.
#include "engine/component.h"

namespace engine::ui {

class RectMask : public Component {
    ENGINE_COMPONENT(RectMask)
};

}  // namespace engine::ui
