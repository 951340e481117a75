#pragma once
// Gives any other camera (a menu's, a story's) the width rule the level camera follows.
#include "engine/component.h"
#include "engine/serialize.h"

class FixSizeCamera : public engine::Component {
    ENGINE_COMPONENT(FixSizeCamera)
public:
    void Fields(engine::Archive& a) override { a.Field("horizonSize", horizonSize); }
    void ChangeSize();

protected:
    void Start() override { ChangeSize(); }

private:
    float horizonSize = 3;
};
