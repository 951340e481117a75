#pragma once
// Base of the popups: the screen behind dims and the body springs in from a little larger.
// The entrance runs on real time, so a popup opened over a stopped game still arrives.
#include "core/panel.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine::ui {
class Image;
}

class HeroPanel : public Panel {
    ENGINE_COMPONENT(HeroPanel)
public:
    void Fields(engine::Archive& a) override;

    void Show(const std::any& data, bool duplicated) override;
    void Hide(const std::any& data) override { Panel::Hide(data); }

    float durationFade() const { return duration; }

protected:
    engine::Ref<engine::ui::Image> backGround;  // full-screen dimming
    engine::Ref<engine::GameObject> mainPanel;  // the popup's body
    engine::Ref<engine::GameObject> particle;   // optional; played by switching it on afresh
    float duration = 0.25f;
};
