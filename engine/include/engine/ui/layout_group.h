#pragma once
// Base of the layout groups: a group places its element's active children (those with a
// RectTransform) inside its rectangle less the padding, writing their anchors, position and size
// each time the interface is laid out. Children of a group are placed by it, not by their own
// anchors.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/alignment.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;  // stored as [left, right, top, bottom]
};

class LayoutGroup : public Component {
public:
    void Fields(Archive& a) override;

    // Places the children inside `rect`, the element's own rectangle (its pivot at the origin).
    virtual void Arrange(const Rect& rect) = 0;

    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

protected:
    Rect Inner(const Rect& rect) const;
    // The active children that carry a RectTransform, in order.
    const std::vector<RectTransform*>& Children();
    // Gives a child the rectangle `want` of its parent's space.
    static void Place(RectTransform& child, const Rect& parentRect, const Rect& want);

private:
    std::vector<RectTransform*> children;
};

}  // namespace engine::ui
