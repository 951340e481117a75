#pragma once
// The home screen. Its buttons and animations are laid out with the screen itself.
#include "core/panel.h"

class HomePanel : public Panel {
    ENGINE_COMPONENT(HomePanel)
};
