#include "engine/particles_renderer.h"

#include "engine/serialize.h"

namespace engine {

void ParticleRenderer::Style::Fields(Archive& a) {
    a.Field("name", name);
    a.Field("rim", rim);
    a.Field("body", body);
    a.Field("core", core);
    a.Field("glow", glow);
    a.Field("opacity", opacity);
    a.Field("sprite", sprite);
    a.Field("spriteSize", spriteSize);
}

void ParticleRenderer::Fields(Archive& a) {
    a.Field("styles", styles);
    a.Field("sortingLayer", sortingLayer);
    a.Field("sortingOrder", sortingOrder);
    a.Field("pixelsPerTexel", pixelsPerTexel);
    a.Field("blob", blob);
    a.Field("threshold", threshold);
    a.Field("softness", softness);
    a.Field("rimWidth", rimWidth);
    a.Field("coreDepth", coreDepth);
}

void ParticleRenderer::Draw(Renderer&) {}

const ImageDraw& ParticleRenderer::Liquid(const View&) {
    return image;
}

}  // namespace engine
