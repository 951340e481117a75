/*
 * Turns strings into textures and keeps the recently used ones. Get looks a string up by a key of
 * size, alignment, outline and text; on a miss it takes a face from Font, draws through Render,
 * uploads the result and evicts from the old end of the list. Font opens faces lazily from the one
 * path OpenFontFile settled on, and sets a shared flag on failure so that the warning comes once
 * and no further face is tried. The list holds the textures in order of use, while the index holds
 * iterators into it, so both must change together.
 */
#include "sdl_text.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/log.h"

namespace engine::sdl {

namespace {

// Enough for every label on a busy screen; a counter that changes each frame only churns the tail.
constexpr size_t kMaxEntries = 256;
// About 50 million bytes, counted at four per pixel: a 1024 by 64 texture counts as 262,144, so
// 192 of them reach the limit before the entry count does.
constexpr size_t kMaxBytes = 48u << 20;

bool Readable(const std::string& path) {
    return !path.empty() && std::ifstream(path, std::ios::binary).good();
}

// The file fontconfig picks for a pattern, when it is of the family asked for: fontconfig offers
// its nearest font for anything, and a stand-in is no better than our own fallback.
std::string FontconfigFile(const char* pattern, const char* family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    if (FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern))) {
        // Both substitutions have to run before the match: they apply the configured rules and
        // fill in the properties the pattern leaves open.
        FcConfigSubstitute(config, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result;
        if (FcPattern* match = FcFontMatch(config, p, &result)) {
            FcChar8* path = nullptr;
            FcChar8* name = nullptr;
            // Both strings belong to the match, so the path is copied into `file` before the match
            // is destroyed. Only the first family name is compared, ignoring case.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                strcasecmp(reinterpret_cast<const char*>(name), family) == 0)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(p);
    }
    FcConfigDestroy(config);
    return file;
}

struct FontChoice {
    const char* knownPath;  // where Debian's package puts it
    const char* pattern;    // what to ask fontconfig for elsewhere
    const char* family;
};
// The game's rounded display face first, then a plain face every Debian has.
constexpr FontChoice kFonts[] = {
    {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "Comfortaa:bold", "Comfortaa"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", "DejaVu Sans"},
};

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Warning(std::string("[Text] SDL_ttf did not start: ") + TTF_GetError() + "; text is not drawn");
        warned = true;
        return;
    }
    ttfReady = true;
}

TextCache::~TextCache() {
    // Textures go while the renderer still exists, so the cache must be destroyed before it; the
    // faces are closed before SDL_ttf shuts down.
    Clear();
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
    if (ttfReady) TTF_Quit();
}

bool TextCache::OpenFontFile() {
    if (!fontPath.empty()) return true;
    // A variable that is set but empty counts as unset. An unreadable one is reported, and the
    // search goes on with the built-in list.
    if (const char* env = std::getenv("PINFALL_FONT"); env && *env) {
        if (Readable(env)) {
            fontPath = env;
            return true;
        }
        Log::Warning(std::string("[Text] PINFALL_FONT names no readable file: ") + env);
    }
    for (const FontChoice& f : kFonts) {
        // Fontconfig is loaded only when the known path fails. It answers with an empty string
        // when it finds no match of the family, which Readable rejects, so the loop moves on.
        std::string path = Readable(f.knownPath) ? f.knownPath : FontconfigFile(f.pattern, f.family);
        if (Readable(path)) {
            if (&f != &kFonts[0])
                Log::Info(std::string("[Text] ") + kFonts[0].family +
                          " not found (install fonts-comfortaa); using " + f.family);
            fontPath = path;
            return true;
        }
    }
    return false;
}

TTF_Font* TextCache::Font(int size, int outline) {
    // Looked up before the failure flag is tested, so faces already open keep working after
    // another one has failed.
    if (auto it = fonts.find({size, outline}); it != fonts.end()) return it->second;
    if (!ttfReady || warned) return nullptr;
    if (!OpenFontFile()) {
        Log::Warning(
            "[Text] no font found (install fonts-comfortaa or fonts-dejavu-core, or set PINFALL_FONT); "
            "text is not drawn");
        warned = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
    if (!font) {
        Log::Warning("[Text] cannot open font " + fontPath + ": " + TTF_GetError() + "; text is not drawn");
        warned = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Outlined faces are faces of their own: setting an outline drops the font's glyph cache.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts[{size, outline}] = font;
    return font;
}

// Steps widen with size: single pixels up to 24, even numbers up to 64, multiples of four above.
// So 25 becomes 26, 65 becomes 64 and 66 becomes 68. The limits are 4 and 400.
int TextCache::QuantizeSize(float pixels) {
    int size = int(std::lround(pixels));
    if (size < 4) return 4;
    if (size > 400) return 400;
    if (size > 64) return (size + 2) / 4 * 4;
    if (size > 24) return (size + 1) / 2 * 2;
    return size;
}

SDL_Surface* TextCache::Render(TTF_Font* font, const std::string& text, SDL_Color color, TextAlign align) {
    if (text.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended(font, text.c_str(), color);
    // The alignment is stored in the face, which texts of different alignment share, so it is set
    // before each wrapped rendering.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0);  // 0: break at newlines only
}

const TextCache::Line* TextCache::Get(const std::string& text, int fontSize, TextAlign align,
                                      const Outline* outline) {
    if (text.empty()) return nullptr;
    // Whatever changes the pixels has to be part of the key, or one style would be served the
    // texture of another.
    std::string key = std::to_string(fontSize) + '/' + char('0' + int(align)) + '/';
    if (outline) {
        auto rgba = [](SDL_Color c) {
            return std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ',' +
                   std::to_string(c.a);
        };
        key += 'o' + std::to_string(outline->pixels) + ':' + rgba(outline->fill) + ':' + rgba(outline->line) +
               '/';
    }
    key += text;
    if (auto it = index.find(key); it != index.end()) {
        // Splicing relinks the node without moving it in memory, so the iterator in the index
        // stays valid.
        entries.splice(entries.begin(), entries, it->second);
        return &entries.front().line;
    }
    TTF_Font* font = Font(fontSize);
    if (!font) return nullptr;

    // Plain text is rendered white so that a tint at drawing time gives exactly that colour;
    // outlined text has its two colours baked in.
    SDL_Surface* surface = Render(font, text, outline ? outline->fill : SDL_Color{255, 255, 255, 255}, align);
    int inset = 0;
    if (surface && outline) {
        // The outline is the letters drawn fatter, behind: the plain letters go over it, inset by
        // its width.
        TTF_Font* fat = Font(fontSize, outline->pixels);
        SDL_Surface* back = fat ? Render(fat, text, outline->line, align) : nullptr;
        if (back) {
            // Blending lets the outline show through the transparent pixels round the letters
            // instead of being overwritten by them.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_Rect at{outline->pixels, outline->pixels, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
            inset = outline->pixels;
        }
    }
    if (!surface) return nullptr;  // e.g. text of only zero-width characters
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    Line line;
    line.width = surface->w;
    line.height = surface->h;
    SDL_FreeSurface(surface);
    // Failures are not cached, so the next Get for this text tries again.
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    line.texture = texture;
    line.fontSize = fontSize;
    line.inset = inset;

    // Centre on the capitals rather than the line box, which has room for descenders below.
    int minx, maxx, miny, maxy, advance;
    float capHeight = TTF_GlyphMetrics(font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0
                          ? float(maxy)
                          : 0.7f * float(fontSize);
    // Zero for a single line; for several, the top of an imagined line in the middle of the block.
    // With a block 80 high, a font height of 40, an ascent of 30, capitals 22 high and no outline,
    // the centre is 20 + 30 - 11 = 39.
    float lineTop = float(line.height - 2 * inset - TTF_FontHeight(font)) / 2;
    line.capCenter = float(inset) + lineTop + float(TTF_FontAscent(font)) - capHeight / 2;

    size_t bytes = size_t(line.width) * size_t(line.height) * 4;
    entries.push_front(Entry{key, line, bytes});
    index[key] = entries.begin();
    totalBytes += bytes;
    // The newest entry is never evicted, even when it alone exceeds the byte limit, because its
    // address is about to be returned.
    while (entries.size() > 1 && (entries.size() > kMaxEntries || totalBytes > kMaxBytes)) {
        Entry& last = entries.back();
        SDL_DestroyTexture(last.line.texture);
        totalBytes -= last.bytes;
        index.erase(last.key);
        entries.pop_back();
    }
    return &entries.front().line;
}

// Measures the plain face, so an outline's extra pixels are not included. A failed measurement
// also gives -1.
int TextCache::Width(const std::string& text, int fontSize) {
    TTF_Font* font = Font(fontSize);
    if (!font) return -1;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return -1;
    return w;
}

// Open faces and the failure flag survive, so later calls render again without reopening fonts.
void TextCache::Clear() {
    for (Entry& e : entries) SDL_DestroyTexture(e.line.texture);
    entries.clear();
    index.clear();
    totalBytes = 0;
}

}  // namespace engine::sdl
