/*
 * Stores a graphic's colour and raycast flag, and multiplies colour, tint and group alpha into the
 * drawn colour.
 */
#include "engine/ui/graphic.h"

namespace engine::ui {

void Graphic::Fields(Archive& a) {
    a.Field("color", color);
    a.Field("raycastTarget", raycastTarget);
}

engine::Color Graphic::Drawn(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

}  // namespace engine::ui
