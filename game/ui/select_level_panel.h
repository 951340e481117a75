#pragma once
// The level select: every level as a tile, won ones and the frontier playable.
#include "core/panel.h"
#include "level/level_manager.h"

class SelectLevelPanel : public Panel {
    ENGINE_COMPONENT(SelectLevelPanel)
public:
    // The level last picked, spawned or won (−1: none yet); the level flow keeps it for the run.
    static int& lastLevelPicker() { return LevelManager::LastLevelPicker(); }
};
