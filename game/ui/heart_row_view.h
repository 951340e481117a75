#pragma once
// Paints a heart row (LifeRemainInfor or NormalLifeShower on the same object) with the
// interface toolkit: each slot's picture and whether it shows, and the countdown line. The row
// keeps what should be seen; this puts it on the images and texts its layout names.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class HeartRowView : public engine::Component {
    ENGINE_COMPONENT(HeartRowView)
public:
    void Fields(engine::Archive& a) override;

    // Copies the row's state now (the frame does it too, after every update).
    void Paint();

protected:
    void LateUpdate() override { Paint(); }
    void OnEnable() override { Paint(); }

private:
    std::vector<engine::Ref<engine::ui::Image>> slots;  // left to right, as the row's hearts
    engine::Ref<engine::ui::Text> countdown;            // "+1 in: 00:14:59", or the immunity clock
};
