#pragma once
// Draws a group marker (IngameProcess, on the same object) with the interface's pictures: its
// goal icon by the level's picture key, and its two fills as the fill of two images. The
// marker itself switches its done and current marks; this follows what it holds every frame,
// so the HUD and the result screen share one marker template.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"

namespace engine::ui {
class Image;
}

class GroupMarkerLook : public engine::Component {
    ENGINE_COMPONENT(GroupMarkerLook)
public:
    void Fields(engine::Archive& a) override;

    // The interface picture of a goal key ("princess", "chest" …); unknown keys get a star.
    static std::string GoalIcon(std::string_view key);

    void Refresh();

protected:
    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> fill;    // follows the marker's process fill
    engine::Ref<engine::ui::Image> circle;  // follows its circle fill
};
