#pragma once
// Pictures as SDL textures: each rasterised once per pixel size and kept while it is used.
// Sizes go in steps of about 9 %, so a picture growing in a tween or a zooming camera makes a
// new texture only now and then, and each is drawn slightly shrunk, never enlarged.
#include <SDL.h>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "engine/math.h"

namespace engine {
class Sprite;
}

namespace engine::sdl {

class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The whole picture rasterised for at least `pixelsPerUnit` texture pixels per picture unit
    // (across, down); nullptr when it cannot be made (said once per picture).
    SDL_Texture* Get(const Sprite& sprite, Vec2 pixelsPerUnit);
    // Drops every texture (the window was resized a lot, or the renderer lost them).
    void Clear();
    size_t Count() const { return entries.size(); }
    long Rasterised() const { return rasterised; }

    // The step a scale falls in: the smallest 2^(k/8) at or above it.
    static int Step(float scale);
    static float StepScale(int step);

private:
    struct Key {
        uint64_t serial;
        int stepX, stepY;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        Key key;
        SDL_Texture* texture;
        size_t bytes;
    };
    SDL_Texture* Make(const Sprite& sprite, int stepX, int stepY);
    void Trim();

    SDL_Renderer* renderer;
    std::list<Entry> entries;  // most recently used first
    std::map<Key, std::list<Entry>::iterator> index;
    std::set<uint64_t> warned;
    std::vector<uint32_t> pixels;
    size_t totalBytes = 0;
    long rasterised = 0;
};

}  // namespace engine::sdl
