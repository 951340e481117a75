#pragma once
// The level select: every level as a tile, won ones and the frontier playable.
#include "core/panel.h"

class SelectLevelPanel : public Panel {
    ENGINE_COMPONENT(SelectLevelPanel)
public:
    // The level last picked, spawned or won (−1: none yet); kept for the whole run.
    inline static int lastLevelPicker = -1;
};
