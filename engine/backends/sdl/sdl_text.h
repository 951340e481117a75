#pragma once
// Text for the SDL renderer: Comfortaa Bold (DejaVu Sans when it is missing, PINFALL_FONT over
// both) through SDL2_ttf, one font per pixel size, and the
// rendered strings kept as textures because most labels stay the same from frame to frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/platform.h"

namespace engine::sdl {

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Line {
        SDL_Texture* texture = nullptr;  // white; tinted when drawn
        int width = 0, height = 0;       // texture pixels
        float capCenter = 0;             // from the top to the middle of the capitals, texture pixels
        int fontSize = 0;                // the size it was rendered at
        int inset = 0;                   // outline pixels round the letters
    };
    // Letters with an outline round them, both in their colours, made as one texture.
    struct Outline {
        int pixels = 1;
        SDL_Color fill{255, 255, 255, 255};
        SDL_Color line{0, 0, 0, 255};
    };
    // nullptr when there is no font or the text is empty. Valid until the next Get or Clear.
    const Line* Get(const std::string& text, int fontSize, TextAlign align, const Outline* outline = nullptr);
    // The width in pixels of one line at a font size; -1 when there is no font.
    int Width(const std::string& text, int fontSize);
    // Drops every texture (the renderer lost them, or the device is going away).
    void Clear();

    // The size to render at for a wanted pixel height; nearby sizes share one font and cache entry.
    static int QuantizeSize(float pixels);

private:
    TTF_Font* Font(int size, int outline = 0);
    SDL_Surface* Render(TTF_Font* font, const std::string& text, SDL_Color color, TextAlign align);
    bool OpenFontFile();

    struct Entry {
        std::string key;
        Line line;
        size_t bytes = 0;
    };
    SDL_Renderer* renderer;
    bool ttfReady = false;
    bool warned = false;
    std::string fontPath;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // by size and outline
    std::list<Entry> entries;                        // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t totalBytes = 0;
};

}  // namespace engine::sdl
