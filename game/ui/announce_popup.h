#pragma once
// Announces a skin or pet reached on the gift bar and lets the player take it.
#include <any>
#include <functional>
#include <optional>
#include <tuple>

#include "core/hero_panel.h"

class AnnouncePopup : public HeroPanel {
    ENGINE_COMPONENT(AnnouncePopup)
public:
    // Hero or pet id, skin id, and whether it is a hero skin.
    using GiftTuple = std::tuple<int, int, bool>;

    // action runs when the popup hides, whatever the player chose.
    void InitData(std::optional<GiftTuple> tuple, std::function<void()> action) {
        actionWhenFinish = std::move(action);
        if (!tuple) return;
        std::tie(idMain, idSkin, isHero) = *tuple;
    }

    void Hide(const std::any& data) override {
        if (actionWhenFinish) actionWhenFinish();
        HeroPanel::Hide(data);
    }

    int IdMain() const { return idMain; }
    int IdSkin() const { return idSkin; }
    bool IsHero() const { return isHero; }

private:
    std::function<void()> actionWhenFinish;
    int idMain = -1;
    int idSkin = -1;
    bool isHero = false;
};
