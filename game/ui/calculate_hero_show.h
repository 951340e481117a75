#pragma once
// The home screen's suggestion: a hero skin the player could wear next (a gift, one owned, one
// the coins reach), shown as a tinted portrait that opens the shop.
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class CalculateHeroShow : public engine::Component {
    ENGINE_COMPONENT(CalculateHeroShow)
public:
    static constexpr int HeroShown = 0;
    // Always suggested, bought or not.
    static constexpr int FeaturedSkinIndex = 3;

    void Fields(engine::Archive& a) override;

    // Skin ids of hero 0 worth suggesting, in catalogue order, the one worn left out.
    static std::vector<int> IndexHeroShow();
    void ChangStatus(bool isActive);

    bool Active() const { return active; }
    int Shown() const { return shown; }  // the skin on show; −1 for none

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Ref<engine::ui::Button> buttonClick;
    engine::Ref<engine::ui::Image> imgShow;
    engine::Ref<engine::GameObject> imgChange;
    engine::Ref<engine::ui::Text> txtName;  // the skin's name under the portrait
    bool active = false;
    int shown = -1;
};
