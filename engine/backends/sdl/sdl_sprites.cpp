/*
 * Caches rasterised sprites as textures, keyed by the sprite's serial and a quantised scale for
 * each axis. Get moves a hit to the front of the list, or has Make rasterise a miss and Trim evict
 * from the back, the least recently used end. The list, the index of iterators into it and
 * totalBytes must change together. The cache owns the textures, and a later Get or Clear may
 * destroy one it returned.
 */
#include "sdl_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/sprite.h"

namespace engine::sdl {

namespace {
constexpr int kStepsPerDoubling = 8;
constexpr int kMaxSide = 4096;
// Enough for every picture of a busy level at two window sizes.
constexpr size_t kMaxBytes = 128u << 20;
constexpr size_t kMaxEntries = 1024;
}  // namespace

SpriteTextures::~SpriteTextures() {
    Clear();
}

// Rounds up, so a texture is normally shrunk when drawn, not stretched: scale 1.5 is 4.68 steps,
// becomes step 5, and StepScale gives back about 1.54.
int SpriteTextures::Step(float scale) {
    // Written as a negation so that NaN is caught along with zero and negatives, none of which
    // log2 could turn into a usable step.
    if (!(scale > 0)) scale = 1e-6f;
    // The small allowance keeps an exact step from rounding up to the next one.
    return int(std::ceil(std::log2(scale) * kStepsPerDoubling - 1e-3f));
}

float SpriteTextures::StepScale(int step) {
    return std::exp2(float(step) / kStepsPerDoubling);
}

SDL_Texture* SpriteTextures::Get(const Sprite& sprite, Vec2 pixelsPerUnit) {
    Key key{sprite.Serial(), Step(pixelsPerUnit.x), Step(pixelsPerUnit.y)};
    if (auto it = index.find(key); it != index.end()) {
        // Splicing relinks the node without invalidating iterators, so the index needs no update.
        entries.splice(entries.begin(), entries, it->second);
        return entries.front().texture;
    }
    SDL_Texture* texture = Make(sprite, key.stepX, key.stepY);
    size_t bytes = 0;
    if (texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        bytes = size_t(w) * size_t(h) * 4;
    }
    // A failure is kept too, so a broken picture is not rasterised again every frame.
    entries.push_front(Entry{key, texture, bytes});
    index[key] = entries.begin();
    totalBytes += bytes;
    Trim();
    return texture;
}

SDL_Texture* SpriteTextures::Make(const Sprite& sprite, int stepX, int stepY) {
    Vec2 size = sprite.Size();
    auto side = [](float units, int step) {
        return std::clamp(int(std::ceil(units * StepScale(step) - 1e-3f)), 1, kMaxSide);
    };
    int w = side(size.x, stepX), h = side(size.y, stepY);
    SDL_Texture* texture = nullptr;
    if (sprite.Rasterise(w, h, pixels)) {
        ++rasterised;
        // Straight alpha with ordinary blending: the software renderer has no premultiplied mode.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    // The insert succeeds once per serial, so a sprite that fails at several sizes is logged only
    // the first time.
    if (!texture && warned.insert(sprite.Serial()).second)
        Log::Warning("[Sprite] cannot draw " + sprite.Name() + " at " + std::to_string(w) + " x " +
                     std::to_string(h) + " pixels: " + SDL_GetError());
    return texture;
}

void SpriteTextures::Trim() {
    // The newest entry always stays, even if it alone exceeds the byte limit, because Get is about
    // to return its texture.
    while (entries.size() > 1 && (entries.size() > kMaxEntries || totalBytes > kMaxBytes)) {
        Entry& last = entries.back();
        if (last.texture) SDL_DestroyTexture(last.texture);
        totalBytes -= last.bytes;
        index.erase(last.key);
        entries.pop_back();
    }
}

void SpriteTextures::Clear() {
    for (Entry& e : entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries.clear();
    index.clear();
    totalBytes = 0;
}

}  // namespace engine::sdl
