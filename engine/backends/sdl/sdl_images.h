#pragma once
// Pictures the game makes itself each frame (a liquid's surface): one streaming texture per
// drawer, refilled every frame and made again only when its size changes.
#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/platform.h"

namespace engine::sdl {

class ImageTextures {
public:
    ImageTextures() = default;
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // Copies the image's pixels into its texture and draws it over `target` (canvas pixels).
    void Draw(SDL_Renderer* renderer, const ImageDraw& image, const SDL_FRect& target);
    // The renderer lost its textures.
    void Clear();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    std::map<uint64_t, Entry> entries;
};

}  // namespace engine::sdl
