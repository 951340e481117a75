#pragma once
// Offered when a level is asked for with no hearts left: one heart for free.
#include <any>
#include <string>

#include "core/hero_panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

class LifeRemainInfor;

class BonusLifePopup : public HeroPanel {
    ENGINE_COMPONENT(BonusLifePopup)
public:
    void Fields(engine::Archive& a) override;

    void Show(const std::any& data, bool duplicated) override;
    // The watch button: the heart is given without an advert.
    void WatchAds();
    // The back and close buttons.
    void Close();

    const std::string& Header() const { return header; }
    const std::string& Message() const { return message; }

private:
    engine::Ref<engine::GameObject> content;  // the offer
    engine::Ref<engine::GameObject> thanks;   // the thank-you view
    engine::Ref<LifeRemainInfor> remain;
    std::string header;
    std::string message;
};
