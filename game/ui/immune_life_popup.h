#pragma once
// The offer of immunity: losses cost no heart for a while.
#include <any>

#include "core/hero_panel.h"

class ImmuneLifePopup : public HeroPanel {
    ENGINE_COMPONENT(ImmuneLifePopup)
  public:
    // The data says whether the longer immunity was asked for (the out-of-hearts path).
    void Show(const std::any& data, bool duplicated) override {
        HeroPanel::Show(data, duplicated);
        const bool* longer = std::any_cast<bool>(&data);
        IsFollowIndia = longer && *longer;
    }

    bool IsFollowIndia = false;
};
