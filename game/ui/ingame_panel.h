#pragma once
// The HUD while a level is played: level number, the group's progress, hearts, replay and home.
#include "core/panel.h"

class IngamePanel : public Panel {
    ENGINE_COMPONENT(IngamePanel)
public:
    // A level has just been placed (0-based index).
    void InitData(int level) { this->level = level; }
    int Level() const { return level; }

private:
    int level = -1;
};
