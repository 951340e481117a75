#pragma once
// Paints one marker of the group of five (IngameProcess on the same object): the level's goal
// icon and the two filled pictures that sweep in when the level has just been won. The marks for
// done and current are switched by the marker itself.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Image;
}

class GroupMarkerView : public engine::Component {
    ENGINE_COMPONENT(GroupMarkerView)
public:
    void Fields(engine::Archive& a) override;
    void Paint();

    // The icon of a level goal as the level files name it ("princess", "gold", …); empty when
    // the goal has no icon.
    static std::string GoalIcon(std::string_view goal);

protected:
    void LateUpdate() override { Paint(); }
    void OnEnable() override { Paint(); }

private:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> process;
    engine::Ref<engine::ui::Image> circle;
};
