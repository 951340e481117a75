/*
 * Keeps one streaming texture per image key, uploads the caller's pixels into it on every draw and
 * copies it to the current render target. Draw finds or makes the entry, uploads the listed parts,
 * then copies out those same parts, so stale texels outside them are not shown. A key that is no
 * longer drawn keeps its texture until Clear or destruction.
 */
#include "sdl_images.h"

#include <cmath>
#include <span>
#include <string>

#include "engine/log.h"

namespace engine::sdl {

ImageTextures::~ImageTextures() {
    Clear();
}

void ImageTextures::Clear() {
    for (auto& [key, e] : entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries.clear();
}

void ImageTextures::Draw(SDL_Renderer* renderer, const ImageDraw& image, const SDL_FRect& target) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    // A new key gets an empty entry here, whose null texture leads into creation below.
    Entry& e = entries[image.key];
    if (!e.texture || e.width != image.width || e.height != image.height) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        // The canvas's own format, so a picture made at the screen's resolution blends straight on.
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      image.width, image.height);
        e.width = image.width;
        e.height = image.height;
        if (!e.texture) {
            Log::Warning(std::string("[Renderer] no texture for a drawn image: ") + SDL_GetError());
            // Erasing ends the life of e, so nothing may use it afterwards. The next draw with
            // this key starts afresh and tries again.
            entries.erase(image.key);
            return;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(e.texture, image.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const ImagePart all{0, 0, image.width, image.height};
    const std::span<const ImagePart> parts =
        image.parts.empty() ? std::span<const ImagePart>(&all, 1) : image.parts;
    for (const ImagePart& p : parts) {
        const SDL_Rect area{p.x, p.y, p.width, p.height};
        // The source starts at the part's first pixel but steps by whole image rows: in an image
        // 100 wide, a part at 10, 2 starts 210 pixels in, with rows 400 bytes apart. Parts must
        // lie within the image.
        SDL_UpdateTexture(e.texture, &area, image.pixels + size_t(p.y) * size_t(image.width) + size_t(p.x),
                          image.width * 4);
    }
    // Whole pixels when it fits the screen one to one: the software renderer then copies rather
    // than stretches.
    const bool oneToOne =
        std::fabs(target.w - float(image.width)) < 0.5f && std::fabs(target.h - float(image.height)) < 0.5f;
    // An image 100 wide on a target 250 wide gives sx 2.5, so a part at x 10, 20 wide, lands 25
    // from the target's left and 50 wide.
    const float sx = target.w / float(image.width), sy = target.h / float(image.height);
    for (const ImagePart& p : parts) {
        const SDL_Rect from{p.x, p.y, p.width, p.height};
        if (oneToOne) {
            const SDL_Rect to{int(std::lround(target.x)) + p.x, int(std::lround(target.y)) + p.y, p.width,
                              p.height};
            SDL_RenderCopy(renderer, e.texture, &from, &to);
        } else {
            const SDL_FRect to{target.x + float(p.x) * sx, target.y + float(p.y) * sy, float(p.width) * sx,
                               float(p.height) * sy};
            SDL_RenderCopyF(renderer, e.texture, &from, &to);
        }
    }
}

}  // namespace engine::sdl
