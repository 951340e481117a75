#pragma once
// Anything with a look. A component that also derives from Drawable is drawn once per shown frame
// while it is enabled on an active object: it joins the runtime's draw list when enabled and
// leaves it when disabled or destroyed.
//
// Drawing order: by sorting layer (their order is assets/Settings/SortingLayers.json), then by
// sorting order within the layer (lower first), then by the order the drawables were enabled in.
// Drawable is a mixin rather than a component, so game classes that already derive from a
// component base can take it on too.
#include <string_view>

namespace engine {

class Renderer;

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(Renderer& renderer) = 0;
    // A sorting layer's name; empty, and names the settings do not list, mean "Default".
    virtual std::string_view SortingLayer() const { return {}; }
    virtual int SortingOrder() const { return 0; }
};

}  // namespace engine
