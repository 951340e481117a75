#pragma once
// The level select: every level as a tile, won ones and the frontier playable.
#include "core/panel.h"

class SelectLevelPanel : public Panel {
    ENGINE_COMPONENT(SelectLevelPanel)
};
