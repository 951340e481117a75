#pragma once
// The HUD's top bar: "Level n", the markers of the current group of five levels, and the replay
// and home buttons.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class IngameProcess;
namespace engine::ui {
class Button;
class HorizontalLayoutGroup;
class Text;
}  // namespace engine::ui

class IngameTopPanel : public engine::Component {
    ENGINE_COMPONENT(IngameTopPanel)
public:
    void Fields(engine::Archive& a) override;

    void LoadTopBar(int level);
    // Replays the level, through the replay advert-break check.
    void OnReplay();
    // Leaves the level for the home screen; never through an advert break.
    void OnGoGome();

    const std::vector<engine::Ref<IngameProcess>>& Process() const { return process; }

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::HorizontalLayoutGroup> topbar;
    std::vector<engine::Ref<IngameProcess>> process;
    engine::Ref<engine::ui::Text> txtLevel;
    engine::Ref<engine::ui::Button> replayButton;
    engine::Ref<engine::ui::Button> homeButton;
};
