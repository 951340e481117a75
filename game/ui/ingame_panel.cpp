/*
 * Holds the in-game panel's two bars and passes a new level on to them.
 */
#include "ui/ingame_panel.h"

#include "engine/ui/button.h"
#include "ui/ingame_bottom_panel.h"
#include "ui/ingame_top_panel.h"

void IngamePanel::Fields(engine::Archive& a) {
    Panel::Fields(a);
    a.Field("topPanel", topPanel);
    a.Field("bottomPanel", bottomPanel);
    a.Field("replayButton", replayButton);
    a.Field("homeButton", homeButton);
}

void IngamePanel::InitData(int lvl) {
    level = lvl;
    // Either bar may be absent from the layout; the other is still refreshed.
    if (IngameTopPanel* top = topPanel.Get()) top->LoadTopBar(lvl);
    if (IngameBottomPanel* bottom = bottomPanel.Get()) {
        bottom->SetHeart();
        bottom->SetActiveVideo();
    }
}
