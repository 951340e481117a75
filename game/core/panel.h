#pragma once
// Base of every screen and popup. The panel manager shows and hides panels through these
// virtual calls; `data` is whatever the caller handed to the manager (often nothing).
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
