#pragma once
// Offered when a level is asked for with no hearts left: one heart for free.
#include <any>
#include <string>

#include "core/hero_panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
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

    // The terms shown (their translations are what the player reads).
    const std::string& Header() const { return header; }
    const std::string& Message() const { return message; }

protected:
    void Awake() override;

private:
    void Write();

    engine::Ref<engine::ui::Button> watchAds;
    engine::Ref<engine::ui::Button> back;
    engine::Ref<engine::ui::Button> close;
    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::GameObject> content;  // the offer
    engine::Ref<engine::GameObject> thanks;   // the thank-you view
    engine::Ref<LifeRemainInfor> remain;
    std::string header;
    std::string message;
};
