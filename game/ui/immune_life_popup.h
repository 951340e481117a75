#pragma once
// The offer of immunity: losses cost no heart for a while.
#include <any>

#include "core/hero_panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
}

class ImmuneLifePopup : public HeroPanel {
    ENGINE_COMPONENT(ImmuneLifePopup)
public:
    // Out of hearts in the group that is offered immunity instead of a heart; gifts give less.
    static constexpr int LongImmuneSeconds = 600;

    void Fields(engine::Archive& a) override;

    // The data says whether the longer immunity was asked for (the out-of-hearts path).
    void Show(const std::any& data, bool duplicated) override;
    // The accept button.
    void OnButtonDongYClick();
    // The cancel button.
    void Cancel();

    bool IsFollowIndia = false;

protected:
    void Awake() override;

private:
    void Close();

    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;

    engine::Ref<engine::GameObject> noInternetPanel;  // its NoInternetPanel when the layout has one
    engine::Ref<engine::GameObject> content;
};
