/*
 * Reads or writes a canvas group's settings, and on a full load fails an alpha outside 0 to 1.
 */
#include "engine/ui/canvas_group.h"

namespace engine::ui {

void CanvasGroup::Fields(Archive& a) {
    a.Field("alpha", alpha);
    a.Field("interactable", interactable);
    a.Field("blocksRaycasts", blocksRaycasts);
    a.Field("ignoreParentGroups", ignoreParentGroups);
    if (a.Loading() && !a.RefsOnly() && (alpha < 0 || alpha > 1))
        a.Fail("alpha: expected a number from 0 to 1");
}

}  // namespace engine::ui
