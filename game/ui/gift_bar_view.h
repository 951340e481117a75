#pragma once
// Paints the gift bar (ItemGiftPercent on the same object): the next gift's picture, its
// headline, the percentage and the fill. The bar switches its own parts on and off.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class GiftBarView : public engine::Component {
    ENGINE_COMPONENT(GiftBarView)
public:
    void Fields(engine::Archive& a) override;
    void Paint();

    // The picture for a gift's reward key ("Icons/Hero/Ghost"): its own picture under
    // Sprites/UI when one is drawn, else the immunity shield or a wrapped gift.
    std::string RewardPicture(std::string_view reward) const;

protected:
    void LateUpdate() override { Paint(); }
    void OnEnable() override { Paint(); }

private:
    engine::Ref<engine::ui::Image> reward;
    engine::Ref<engine::ui::Text> percent;
    engine::Ref<engine::ui::Text> announce;
    engine::Ref<engine::ui::Image> fill;  // a horizontal fill over the bar's track
    std::string shownReward;
};
