#pragma once
// The HUD while a level is played: the top bar (level number, the group's markers, replay and
// home) and the bottom bar (hearts, skip by video).
#include "core/panel.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "ui/ingame_bottom_panel.h"
#include "ui/ingame_top_panel.h"

class IngamePanel : public Panel {
    ENGINE_COMPONENT(IngamePanel)
public:
    void Fields(engine::Archive& a) override;

    // A level has just been placed (0-based index).
    void InitData(int level);
    int Level() const { return level; }

    IngameTopPanel* TopPanel() const { return topPanel.Get(); }
    IngameBottomPanel* BottomPanel() const { return bottomPanel.Get(); }

private:
    engine::Ref<IngameTopPanel> topPanel;
    engine::Ref<IngameBottomPanel> bottomPanel;
    // The layout's own references; the top bar is what presses them.
    engine::Ref<engine::ui::Button> replayButton;
    engine::Ref<engine::ui::Button> homeButton;
    int level = -1;
};
