#pragma once
// The settings popup: sound, music, vibration and the version.
#include "core/hero_panel.h"

class SettingPopup : public HeroPanel {
    ENGINE_COMPONENT(SettingPopup)
};
