#pragma once
// The rating prompt's row of five stars. A tap or a drag along the row picks the star whose
// centre is nearest the finger and lights it and every star before it; the prompt hears of
// every choice, the same one again included.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/serialize.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {
class Image;
}

class RateMeStar : public engine::Component, public engine::ui::PointerHandler {
    ENGINE_COMPONENT(RateMeStar)
public:
    void Fields(engine::Archive& a) override;

    // A point in canvas units.
    void CheckStart(engine::Vec2 position);
    // The star nearest the point (the first of two as near); −1 with no stars.
    int StarClose(engine::Vec2 position) const;
    // Lights stars 0 … index; −1 lights none.
    void ActiveStar(int index);
    void SetAction(std::function<void()> callback) { actionSelected = std::move(callback); }

    int CurrentStar() const { return currentStar; }
    size_t StarCount() const { return star.size(); }

    void OnUiClick(const engine::ui::UiPointerEvent& ev) override { CheckStart(ev.CanvasPoint()); }
    void OnUiDrag(const engine::ui::UiPointerEvent& ev) override { CheckStart(ev.CanvasPoint()); }
    // The row keeps its drags: a finger sliding along it chooses, it does not scroll anything.
    bool KeepsDrags() const override { return true; }

protected:
    void Awake() override;

private:
    std::function<void()> actionSelected;
    std::string starPick;                              // the lit star's picture
    std::vector<engine::Ref<engine::ui::Image>> star;  // left to right
    std::vector<std::string> starNormal;               // each star's own picture, from the layout
    int currentStar = -1;
};
