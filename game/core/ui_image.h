#pragma once
// A flat, tinted rectangle of the interface: the dimming behind popups, plain panel backdrops.
// It has a colour and nothing else yet; the screens' layouts will give it a size and a picture.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/serialize.h"

class UIImage : public engine::Component {
    ENGINE_COMPONENT(UIImage)
public:
    void Fields(engine::Archive& a) override { a.Field("color", color); }

    engine::Color Color() const { return color; }
    void SetColor(engine::Color value) { color = value; }

private:
    engine::Color color = engine::Color::White();
};
