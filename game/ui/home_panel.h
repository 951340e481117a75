#pragma once
// The home screen. Its buttons and animations are laid out with the screen itself.
#include "core/panel.h"

class HomePanel : public Panel {
    ENGINE_COMPONENT(HomePanel)
public:
    // The play button: the frontier level, or with no hearts left the offer of a heart (or of
    // immunity, in the group that gets that offer).
    void StartGame();
};
