#pragma once
// The offer of immunity: losses cost no heart for a while.
#include <any>

#include "core/hero_panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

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

private:
    void Close();

    engine::Ref<engine::GameObject> noInternetPanel;
    engine::Ref<engine::GameObject> content;
};
