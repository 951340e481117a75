#pragma once
// Offered when a level is asked for with no hearts left: one heart for free.
#include "core/hero_panel.h"

class BonusLifePopup : public HeroPanel {
    ENGINE_COMPONENT(BonusLifePopup)
};
