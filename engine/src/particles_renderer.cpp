// The liquids' surface: a density field splatted at a fraction of the screen's resolution,
// thresholded with a soft edge into one picture per frame; grains as pictures, a call per style.
#include "engine/particles_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/serialize.h"
#include "engine/sprite.h"
#include "engine/sprite_store.h"
#include "engine/view.h"

namespace engine {

namespace {

constexpr int kMaxChannels = 8;      // liquid styles on screen at once; more share the last
constexpr int kMaxTexels = 1 << 19;  // the field's size, whatever the screen
constexpr float kGlowStart = 0.12f;  // field value where a glow begins, outside the surface
constexpr float kMaxBlobTexels = 7;  // a particle's bump is never wider than this many texels

// A smooth step from e0 to e1, its width's reciprocal worked out beforehand for the loops.
struct Ramp {
    float from = 0, inv = 1;
    Ramp(float e0, float e1) : from(e0), inv(1.0f / std::max(e1 - e0, 1e-6f)) {}
    float operator()(float x) const {
        const float t = std::clamp((x - from) * inv, 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    }
};

inline uint8_t Byte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

float ParticleRenderer::BlobOf(const Style& style) const {
    return style.blob > 0 ? style.blob : blob;
}

void ParticleRenderer::Style::Fields(Archive& a) {
    a.Field("name", name);
    a.Field("rim", rim);
    a.Field("body", body);
    a.Field("core", core);
    a.Field("glow", glow);
    a.Field("opacity", opacity);
    a.Field("blob", blob);
    a.Field("deepens", deepens);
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
    a.Field("glowSpread", glowSpread);
}

void ParticleRenderer::MapStyles(const ParticleWorld& world) {
    const std::vector<std::string>& names = world.Styles();
    if (names.size() == mappedStyles && styleMap.size() == names.size()) return;
    styleMap.assign(names.size(), styles.empty() ? -1 : 0);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t k = 0; k < styles.size(); ++k)
            if (styles[k].name == names[i]) styleMap[i] = int(k);
    mappedStyles = names.size();
}

const ImageDraw& ParticleRenderer::Liquid(const View& view) {
    image = ImageDraw{};
    ParticleWorld* world = ParticleWorld::Find(GetGameObject().GetRuntime());
    if (!world || styles.empty()) return image;
    world->Snapshot(particles);
    MapStyles(*world);
    if (particles.empty()) return image;

    // Which liquid styles are on screen, each a channel of the field.
    int channelOf[64];
    std::fill(std::begin(channelOf), std::end(channelOf), -1);
    int channelStyle[kMaxChannels];
    int channels = 0;
    const Rect seen = view.WorldRect();
    float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f, maxReach = 0, maxBlob = 0;
    for (const ParticleWorld::Particle& p : particles) {
        const int s = p.style < int(styleMap.size()) ? styleMap[size_t(p.style)] : 0;
        if (s < 0 || !styles[size_t(s)].sprite.empty()) continue;
        const Style& st = styles[size_t(s)];
        const float own = BlobOf(st) * p.radius;
        const float reach = own * (st.glow.a > 0 ? glowSpread : 1.0f);
        maxBlob = std::max(maxBlob, own);
        if (p.position.x + reach < seen.x || p.position.x - reach > seen.x + seen.width ||
            p.position.y + reach < seen.y || p.position.y - reach > seen.y + seen.height)
            continue;
        lx = std::min(lx, p.position.x - reach), hx = std::max(hx, p.position.x + reach);
        ly = std::min(ly, p.position.y - reach), hy = std::max(hy, p.position.y + reach);
        maxReach = std::max(maxReach, reach);
        if (s < 64 && channelOf[s] < 0) {
            channelOf[s] = std::min(channels, kMaxChannels - 1);
            if (channels < kMaxChannels) channelStyle[channels++] = s;
        }
    }
    if (channels == 0) return image;
    lx = std::max(lx, seen.x), ly = std::max(ly, seen.y);
    hx = std::min(hx, seen.x + seen.width), hy = std::min(hy, seen.y + seen.height);
    if (!(hx > lx) || !(hy > ly)) return image;

    // A texel of a whole number of screen pixels (coarser when the bumps would be many texels
    // wide), on a grid that starts at the screen's corner, so the picture made from it lands on
    // whole pixels.
    const float ppu = std::max(view.PixelsPerUnit(), 1e-3f);
    int k = std::max(1, int(std::lround(pixelsPerTexel)));
    while (maxBlob * ppu / float(k) > kMaxBlobTexels) ++k;
    float texel = float(k) / ppu;
    const float top = seen.y + seen.height;
    int gx0 = 0, gy0 = 0, w = 0, h = 0;
    for (;;) {
        gx0 = int(std::floor((lx - seen.x) / texel));
        gy0 = int(std::floor((top - hy) / texel));
        w = int(std::ceil((hx - seen.x) / texel)) - gx0;
        h = int(std::ceil((top - ly) / texel)) - gy0;
        if (w * h <= kMaxTexels) break;
        ++k;
        texel = float(k) / ppu;
    }
    lx = seen.x + float(gx0) * texel;
    hy = top - float(gy0) * texel;
    const size_t cells = size_t(w) * size_t(h);
    field.assign(cells * size_t(channels), 0.0f);  // one plane per channel
    glowField.assign(cells, 0.0f);
    Color glow = Color::Clear();
    for (int c = 0; c < channels; ++c)
        if (styles[size_t(channelStyle[c])].glow.a > glow.a) glow = styles[size_t(channelStyle[c])].glow;

    // Splat: each particle adds (1 − d²/R²)² to its style's channel, and a glowing one a wider
    // bump to the glow. Rows run from the top.
    const float inv = 1.0f / texel;
    touchedFirst.assign(size_t(h), w);
    touchedLast.assign(size_t(h), -1);
    float across[64];  // the squared distances of one bump's columns, worked out once a bump
    auto splat = [&](Vec2 at, float reach, float* plane) {
        const float invR2 = 1.0f / (reach * reach);
        const float cx = (at.x - lx) * inv, cy = (hy - at.y) * inv;
        const int x0 = std::max(int(cx - reach * inv), 0), x1 = std::min(int(cx + reach * inv) + 1, w - 1);
        const int y0 = std::max(int(cy - reach * inv), 0), y1 = std::min(int(cy + reach * inv) + 1, h - 1);
        const int n = std::min(x1 - x0 + 1, 64);
        for (int ty = y0; ty <= y1; ++ty) {
            touchedFirst[size_t(ty)] = std::min(touchedFirst[size_t(ty)], x0);
            touchedLast[size_t(ty)] = std::max(touchedLast[size_t(ty)], x0 + n - 1);
        }
        for (int k = 0; k < n; ++k) {
            const float dx = (float(x0 + k) + 0.5f - cx) * texel;
            across[k] = 1 - dx * dx * invR2;
        }
        for (int ty = y0; ty <= y1; ++ty) {
            const float dy = (float(ty) + 0.5f - cy) * texel;
            const float down = dy * dy * invR2;
            float* row = plane + size_t(ty) * size_t(w) + size_t(x0);
            // Without branches, so the compiler can do a row at a time.
            for (int k = 0; k < n; ++k) {
                const float v = std::max(across[k] - down, 0.0f);
                row[k] += v * v;
            }
        }
    };
    for (const ParticleWorld::Particle& p : particles) {
        const int s = p.style < int(styleMap.size()) ? styleMap[size_t(p.style)] : 0;
        if (s < 0 || s >= 64 || channelOf[s] < 0) continue;
        const Style& st = styles[size_t(s)];
        const float reach = BlobOf(st) * p.radius;
        splat(p.position, reach, field.data() + size_t(channelOf[s]) * cells);
        if (st.glow.a > 0 && p.exposed) splat(p.position, reach * glowSpread, glowField.data());
    }

    // Resolve, row by row from the top, keeping how deep each column is in the liquid: the rim
    // along the surface and the edges, the body, the core colour deeper down.
    // Where nothing is, the colour of the nearest edge at no opacity, so filtering toward the
    // empty texels fades the edge rather than darkening it.
    const Color fringe = glow.a > 0 ? glow : styles[size_t(channelStyle[0])].rim;
    const uint32_t clear =
        uint32_t(Byte(fringe.r)) << 16 | uint32_t(Byte(fringe.g)) << 8 | uint32_t(Byte(fringe.b));
    small.assign(cells, clear);
    depth.assign(size_t(w), 0);
    const float diameter = 2 * maxBlob / BlobOf(styles[size_t(channelStyle[0])]) * inv;  // in texels
    const float depthScale = std::max(coreDepth * diameter, 1.0f);
    const float rimTexels = std::max(diameter * 0.3f, 1.0f);
    const Ramp edge(threshold - softness, threshold + softness), rim(threshold, threshold + rimWidth);
    const Ramp belowTop(0, rimTexels), down(0, depthScale), glowing(kGlowStart, 0.8f);
    const Ramp crowd(threshold + rimWidth, threshold + 3 * rimWidth);
    const float cut = threshold - softness;
    rowFirst.assign(size_t(h), w);
    rowLast.assign(size_t(h), -1);
    int prevFirst = w, prevLast = -1;
    for (int ty = 0; ty < h; ++ty) {
        const size_t rowStart = size_t(ty) * size_t(w);
        uint32_t* out = small.data() + rowStart;
        // Only across what the bumps reached in this row; the columns left out are out of the
        // liquid.
        const int first = touchedFirst[size_t(ty)], last = touchedLast[size_t(ty)];
        for (int tx = prevFirst; tx <= prevLast; ++tx)
            if (tx < first || tx > last) depth[size_t(tx)] = 0;
        prevFirst = first, prevLast = last;
        for (int tx = first; tx <= last; ++tx) {
            const size_t at = rowStart + size_t(tx);
            float f[kMaxChannels];
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += f[c] = field[size_t(c) * cells + at];
            const float glowHere = glowField[at];
            if (sum < cut && glowHere < kGlowStart) {
                depth[size_t(tx)] = 0;
                continue;
            }
            const float ag0 = glow.a * glowing(glowHere);
            const float surface = edge(sum);
            depth[size_t(tx)] = surface > 0.5f ? depth[size_t(tx)] + 1 : 0;
            float r = 0, g = 0, b = 0, a = 0;
            if (surface > 0) {
                const float inner =
                    std::min(rim(sum), belowTop(float(depth[size_t(tx)])));  // 0 at the rim, 1 inside
                const float deep = down(float(depth[size_t(tx)]));
                const float hot = crowd(sum) * 0.5f;
                const float invSum = 1.0f / sum;
                for (int c = 0; c < channels; ++c) {
                    if (f[c] <= 0) continue;
                    const Style& st = styles[size_t(channelStyle[c])];
                    const float share = f[c] * invSum;
                    Color col = Color::Lerp(st.rim, st.body, inner);
                    if (st.deepens) col = Color::Lerp(col, st.core, deep);
                    // Glowing liquids brighten where their particles crowd: hot blobs in the magma.
                    if (st.glow.a > 0) col = Color::Lerp(col, st.core, hot);
                    r += col.r * share, g += col.g * share, b += col.b * share;
                    a += col.a * st.opacity * share;
                }
            }
            const float as = surface * a;
            const float ag = ag0 * (1 - surface);
            const float ao = as + ag * (1 - as);
            if (ao <= 0) continue;
            const float ks = as / ao, kg = ag * (1 - as) / ao;
            rowFirst[size_t(ty)] = std::min(rowFirst[size_t(ty)], tx);
            rowLast[size_t(ty)] = tx;
            out[tx] = uint32_t(Byte(ao)) << 24 | uint32_t(Byte(r * ks + glow.r * kg)) << 16 |
                      uint32_t(Byte(g * ks + glow.g * kg)) << 8 | uint32_t(Byte(b * ks + glow.b * kg));
        }
    }
    Enlarge(w, h, k);
    image.pixels = pixels.data();
    image.width = w * k;
    image.height = h * k;
    image.world = Rect{lx, hy - float(h) * texel, float(w) * texel, float(h) * texel};
    image.key = (uint64_t(Id().index) << 32) | Id().generation;
    image.smooth = true;
    image.parts = parts;
    return image;
}

// The field's picture k times larger, filtered between texels: what the screen shows, a pixel
// for a pixel. Only bands of rows with something in them, and only across what they hold, are
// made (and listed as the parts to draw); across first, then down, two channels a word.
void ParticleRenderer::Enlarge(int w, int h, int k) {
    const int W = w * k, H = h * k;
    int offset[64], weight[64];  // where each of the k sub-positions falls between texels, of 256
    for (int r = 0; r < k && r < 64; ++r) {
        const float u = (float(r) + 0.5f) / float(k) - 0.5f;
        offset[r] = u < 0 ? -1 : 0;
        weight[r] = int(std::lround((u - float(offset[r])) * 256));
    }
    auto mix = [](uint32_t p, uint32_t q, uint32_t t) {
        if (p == q) return p;
        const uint32_t s = 256 - t;
        const uint32_t rb = (((p & 0x00FF00FFu) * s + (q & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu;
        const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * s + ((q >> 8) & 0x00FF00FFu) * t) & 0xFF00FF00u;
        return rb | ag;
    };
    // Only the parts are drawn (and all of each is written below): the rest needs no clearing.
    pixels.resize(size_t(W) * size_t(H));
    parts.clear();
    // Which two texels, and how far between them, every column of pixels takes.
    columnA.resize(size_t(W));
    columnB.resize(size_t(W));
    columnWeight.resize(size_t(W));
    for (int X = 0; X < W; ++X) {
        const int tx = X / k + offset[X % k];
        columnA[size_t(X)] = std::clamp(tx, 0, w - 1);
        columnB[size_t(X)] = std::clamp(tx + 1, 0, w - 1);
        columnWeight[size_t(X)] = uint32_t(weight[X % k]);
    }
    constexpr int kBand = 8;  // texel rows
    for (int b0 = 0; b0 < h; b0 += kBand) {
        const int b1 = std::min(b0 + kBand, h);
        // A texel more each way: filtering reaches one texel past what is drawn.
        int first = w, last = -1;
        for (int y = std::max(b0 - 1, 0); y < std::min(b1 + 1, h); ++y) {
            first = std::min(first, rowFirst[size_t(y)]);
            last = std::max(last, rowLast[size_t(y)]);
        }
        if (last < first) continue;
        first = std::max(first - 1, 0), last = std::min(last + 1, w - 1);
        const int X0 = first * k, X1 = (last + 1) * k;
        // The band's texel rows, and one more each side, made wide once.
        const int r0 = std::max(b0 - 1, 0), r1 = std::min(b1, h - 1);
        wide.resize(size_t(r1 - r0 + 1) * size_t(W));
        for (int y = r0; y <= r1; ++y) {
            const uint32_t* in = small.data() + size_t(y) * size_t(w);
            uint32_t* out = wide.data() + size_t(y - r0) * size_t(W);
            for (int X = X0; X < X1; ++X)
                out[X] = mix(in[columnA[size_t(X)]], in[columnB[size_t(X)]], columnWeight[size_t(X)]);
        }
        for (int Y = b0 * k; Y < b1 * k; ++Y) {
            const int ty = Y / k + offset[Y % k];
            const uint32_t t = uint32_t(weight[Y % k]);
            const uint32_t* a = wide.data() + size_t(std::clamp(ty, r0, r1) - r0) * size_t(W);
            const uint32_t* c = wide.data() + size_t(std::clamp(ty + 1, r0, r1) - r0) * size_t(W);
            uint32_t* out = pixels.data() + size_t(Y) * size_t(W);
            for (int X = X0; X < X1; ++X) out[X] = mix(a[X], c[X], t);
        }
        parts.push_back({X0, b0 * k, X1 - X0, (b1 - b0) * k});
    }
}

void ParticleRenderer::Draw(Renderer& renderer) {
    const ImageDraw& liquid = Liquid(renderer.GetView());
    if (liquid.pixels) renderer.DrawImage(liquid);
    // Grains: one call per style, every particle of it a quad of its picture.
    SpriteStore& store = GetGameObject().GetRuntime().Sprites();
    const Rect seen = renderer.GetView().WorldRect();
    for (size_t s = 0; s < styles.size(); ++s) {
        if (styles[s].sprite.empty()) continue;
        const Sprite* picture = store.Get(styles[s].sprite);
        if (!picture) continue;
        const Vec2 size = picture->Size();
        quads.clear();
        float across = 0;
        for (const ParticleWorld::Particle& p : particles) {
            const int mine = p.style < int(styleMap.size()) ? styleMap[size_t(p.style)] : 0;
            if (mine != int(s)) continue;
            const float half = p.radius * styles[s].spriteSize;
            const Vec2 c = p.position;
            if (c.x + half < seen.x || c.x - half > seen.x + seen.width || c.y + half < seen.y ||
                c.y - half > seen.y + seen.height)
                continue;
            quads.push_back({{{c + Vec2{-half, -half}, {0, size.y}},
                              {c + Vec2{half, -half}, {size.x, size.y}},
                              {c + Vec2{half, half}, {size.x, 0}},
                              {c + Vec2{-half, half}, {0, 0}}}});
            across = std::max(across, 2 * half);
        }
        if (quads.empty()) continue;
        renderer.DrawSprite({picture, {across / size.x, across / size.y}, Color::White(), quads});
    }
}

}  // namespace engine
