#pragma once
// Marks the physical part of a pin (the body that carries its bars).
#include "engine/component.h"
#include "engine/object.h"
#include "engine/rigidbody2d.h"
#include "objects/pull_bar.h"

class SubPullBar : public engine::Component {
    ENGINE_COMPONENT(SubPullBar)
public:
    void Fields(engine::Archive& a) override;
    void Initialized(PullBar* owner);
    engine::Rigidbody2D* Rigidbody() const { return rb2D.Get(); }
    PullBar* Owner() const { return pullBar.Get(); }

private:
    engine::Ref<PullBar> pullBar;
    engine::Ref<engine::Rigidbody2D> rb2D;
};
