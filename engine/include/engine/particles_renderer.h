#pragma once
// Draws the run's particles: liquids merged into one surface, grains as pictures.
//
// The liquid is a density field at a fraction of the screen's resolution: every particle adds a
// smooth bump, and where the sum passes a threshold the liquid is, with a soft edge. Near the
// surface it takes its style's rim colour, inside its body colour, where it is deep its core
// colour; a style with a glow spills a halo past the surface. The field becomes one picture per
// frame, stretched over the particles' part of the screen. Particles whose style names a sprite
// are drawn as that picture instead, all of a style in one call.
//
// A particle takes the style its ParticleBody2D names; styles the renderer does not list are drawn
// with the first one. One renderer draws every particle of the run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/math.h"
#include "engine/particles.h"
#include "engine/platform.h"

namespace engine {

class Sprite;
struct View;

class ParticleRenderer : public Component, public Drawable {
    ENGINE_COMPONENT(ParticleRenderer)
public:
    struct Style {
        std::string name;
        Color rim = Color::White();          // the band along the surface
        Color body{0.24f, 0.71f, 1, 1};      // the liquid
        Color core{0.11f, 0.42f, 0.79f, 1};  // deep inside
        Color glow = Color::Clear();         // a halo outside the surface; alpha 0 for none
        float opacity = 1;
        float blob = 0;        // how far its bumps reach, in radii; 0: the renderer's own
        bool deepens = true;   // darkens toward the core colour with depth below the surface
        std::string sprite;    // drawn as this picture per particle rather than merged
        float spriteSize = 1;  // the picture's width in particle diameters
        void Fields(Archive& a);
    };

    void Fields(Archive& a) override;
    void Draw(Renderer& renderer) override;
    std::string_view SortingLayer() const override { return sortingLayer; }
    int SortingOrder() const override { return sortingOrder; }

    // The liquid's picture for a view as Draw would hand it over (empty: nothing to draw).
    const ImageDraw& Liquid(const View& view);

    std::vector<Style> styles;
    std::string sortingLayer = "Default";
    int sortingOrder = 1;
    int pixelsPerTexel = 3;   // the field's resolution: screen pixels per field cell
    float blob = 2.4f;        // how far a particle's bump reaches, in radii
    float threshold = 0.55f;  // where the surface is
    float softness = 0.12f;   // the edge's width, in field units
    float rimWidth = 0.45f;   // the rim band, in field units past the threshold
    float coreDepth = 2.2f;   // how deep below the surface the core colour is reached, in diameters
    float glowSpread = 1.8f;  // how much farther a glow reaches than its liquid's bumps

private:
    void MapStyles(const ParticleWorld& world);
    float BlobOf(const Style& style) const;
    void Enlarge(int w, int h, int k);

    std::vector<ParticleWorld::Particle> particles;
    std::vector<int> styleMap;  // the world's style index → ours (−1: a sprite style's index is ours too)
    std::vector<float> field;   // per style in use, per texel
    std::vector<float> glowField;                // the glowing styles' wider bumps, per texel
    std::vector<int> depth;                      // texels down into the liquid, per column, while resolving
    std::vector<uint32_t> small;                 // the field's picture, a pixel per texel
    std::vector<uint32_t> wide;                  // two rows of it made wider, while they are made taller
    std::vector<int> rowFirst, rowLast;          // each texel row's first and last texel with anything
    std::vector<int> touchedFirst, touchedLast;  // … and the span the bumps reached in it
    std::vector<ImagePart> parts;
    std::vector<int> columnA, columnB;  // the texels each column of pixels is filtered from
    std::vector<uint32_t> columnWeight;
    std::vector<uint32_t> pixels;  // the same at the screen's resolution
    std::vector<SpriteQuad> quads;
    ImageDraw image;
    size_t mappedStyles = 0;
};

}  // namespace engine
