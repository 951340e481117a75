#pragma once
// The rating prompt with its five-star bar.
#include "core/hero_panel.h"

class RateMe : public HeroPanel {
    ENGINE_COMPONENT(RateMe)
};
