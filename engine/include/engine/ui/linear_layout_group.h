#pragma once
// Children in a row (HorizontalLayoutGroup, left to right) or a column (VerticalLayoutGroup,
// top to bottom), `spacing` apart. A child keeps its own size unless the group controls it: along
// the row, controlled children share the room equally; across it, they fill it. The block of
// children sits in the group by childAlignment.
#include "engine/ui/layout_group.h"

namespace engine::ui {

class LinearLayoutGroup : public LayoutGroup {
public:
    void Fields(Archive& a) override;
    void Arrange(const Rect& rect) override;

    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical(vertical) {}

private:
    bool vertical;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine::ui
