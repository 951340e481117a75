#pragma once
// Switches a button between its active and inactive look. The look itself is the button's own
// (its disabled picture or tint, which every image under it follows through the button's target
// graphic); this only says which one it should wear and whether it takes taps.
namespace engine::ui {
class Button;
}

class UtilityRippleButton {
public:
    static void ChangeInteractive(engine::ui::Button* button, bool isActive);
};
