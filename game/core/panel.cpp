/*
 * Show records whether this object is a duplicate before activating it, and Hide later uses that
 * flag to choose between destroying the object and switching it off.
 */
#include "core/panel.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

void Panel::Fields(engine::Archive& a) {
    a.Field("tapToHide", tapToHide);
    a.Field("physicBackEnable", physicBackEnable);
}

void Panel::Show(const std::any& /*data*/, bool isDuplicated) {
    duplicated = isDuplicated;
    GetGameObject().SetActive(true);
}

void Panel::Hide(const std::any& /*data*/) {
    if (duplicated) {
        GetGameObject().GetRuntime().Destroy(&GetGameObject());
    } else {
        GetGameObject().SetActive(false);
    }
}

void Panel::Back() {
    if (PhysicBackEnable()) Hide({});
}
