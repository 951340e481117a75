#pragma once
// Draws a picture from assets/<sprite>.svg at the object's place, turned and scaled with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/math.h"
#include "engine/platform.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Component, public Drawable {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    enum class DrawMode {
        Simple = 0,  // the whole picture stretched over `size`
        Sliced = 1,  // nine-slice: corners keep their size, edges and middle stretch
        Tiled = 2,   // the picture repeated at its natural size, from the middle out, cut at the edges
    };
    // Nine-slice margins, in the picture's own units.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const Border&) const = default;
    };

    void Fields(Archive& a) override;
    void Draw(Renderer& renderer) override;
    std::string_view SortingLayer() const override { return sortingLayer; }
    int SortingOrder() const override { return sortingOrder; }

    // The picture `sprite` names; nullptr when it names none (warned once per path).
    const Sprite* Picture();
    // `size`, or while it is not positive, the picture's natural size (its units / pixelsPerUnit).
    Vec2 DrawnSize();
    // The pieces as Draw would hand them to the renderer this frame, in world units; empty when
    // there is nothing to draw. *worldPerUnit gets the picture's scale on screen (see SpriteDraw).
    const std::vector<SpriteQuad>& Quads(Vec2* worldPerUnit = nullptr);

    std::string sprite;  // asset path without ".svg", e.g. "Sprites/Objects/Pin"
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    Vec2 size;    // world units; [0, 0] draws the picture at its natural size
    Vec2 offset;  // of the picture's centre from the object's origin, in the object's own axes
    DrawMode drawMode = DrawMode::Simple;
    Border border;              // stored as [left, bottom, right, top]
    float pixelsPerUnit = 100;  // picture units per world unit: the natural size, corners, tiles

private:
    Vec2 Layout(const Sprite& picture);

    const Sprite* picture = nullptr;
    std::string pictureOf;
    uint64_t pictureGeneration = ~uint64_t{0};
    std::vector<SpriteQuad> quads;  // kept from frame to frame to spare the allocation
    Vec2 quadsWorldPerUnit;
    bool warnedTiles = false;
};

}  // namespace engine
