#pragma once
// Base of every screen and popup. The panel manager shows and hides panels through these
// virtual calls; `data` is whatever the caller handed to the manager (often nothing).
//
// A panel's template, "Prefabs/UI/<Class>/<Class>", is an interface branch placed under the
// manager's canvas (1080 × 1920 units, y up): its root carries the panel's class and, usually, a
// RectTransform stretched over the canvas ("anchorMin": [0, 0], "anchorMax": [1, 1],
// "sizeDelta": [0, 0]; a root without one fills the canvas all the same). Everything below it is
// toolkit elements. Popups (HeroPanel) name a "backGround" Image (a flat colour that dims and
// stops presses; stretched with "sizeDelta": [4000, 4000] so it also covers the bars beside a
// letterboxed layout) and a "mainPanel" object, the body that springs in.
#include <any>

#include "engine/component.h"
#include "engine/serialize.h"

class Panel : public engine::Component {
    ENGINE_COMPONENT(Panel)
public:
    void Fields(engine::Archive& a) override;

    virtual void Show(const std::any& data, bool duplicated);
    // A copy made for a duplicate showing goes away; the original is only switched off.
    virtual void Hide(const std::any& data);
    virtual void Back();
    virtual bool PhysicBackEnable() const { return physicBackEnable; }

    bool Duplicated() const { return duplicated; }

protected:
    bool tapToHide = true;  // stored with the layouts; nothing reads it
    bool physicBackEnable = true;
    bool duplicated = false;
};
