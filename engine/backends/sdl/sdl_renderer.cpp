#include "sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/sprite.h"

namespace engine::sdl {

namespace {

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return Uint8(std::lround(Clamp01(v) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Vec2 screenSize, float scale)
    : sdl(renderer),
      logical(screenSize),
      pixelScale(std::clamp(scale, 0.25f, 4.0f)),
      text(renderer),
      sprites(renderer) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    MakeCanvas();
    Target();
}

SdlRenderer::~SdlRenderer() {
    if (canvas) SDL_DestroyTexture(canvas);
}

bool SdlRenderer::MakeCanvas() {
    if (canvas) SDL_DestroyTexture(canvas);
    canvas = nullptr;
    canvasWidth = std::max(1, int(std::lround(logical.x * pixelScale)));
    canvasHeight = std::max(1, int(std::lround(logical.y * pixelScale)));
    canvas =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasWidth, canvasHeight);
    if (!canvas) {
        Log::Warning(std::string("[Renderer] no canvas texture: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    return true;
}

bool SdlRenderer::Resize(Vec2 screenSize, float scale) {
    scale = std::clamp(scale, 0.25f, 4.0f);
    screenSize = {std::max(1.0f, screenSize.x), std::max(1.0f, screenSize.y)};
    int w = std::max(1, int(std::lround(screenSize.x * scale)));
    int h = std::max(1, int(std::lround(screenSize.y * scale)));
    logical = screenSize;
    if (canvas && w == canvasWidth && h == canvasHeight && scale == pixelScale) return true;
    // Text was rasterised for the old scale. Pictures are kept by size, so the old ones simply
    // stop being asked for and age out.
    if (scale != pixelScale) text.Clear();
    pixelScale = scale;
    bool ok = MakeCanvas();
    Target();
    return ok;
}

void SdlRenderer::Target() {
    SDL_SetRenderTarget(sdl, canvas);
}

void SdlRenderer::DeviceReset() {
    text.Clear();
    sprites.Clear();
    images.Clear();
    MakeCanvas();
    Target();
}

SDL_FPoint SdlRenderer::ToCanvas(Vec2 world) const {
    Vec2 s = view.WorldToScreen(world);
    return {s.x * pixelScale, s.y * pixelScale};
}

void SdlRenderer::Clear(Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl);
}

void SdlRenderer::Fan(const SDL_FPoint* pts, int count, Color color) {
    if (count < 3 || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    vertices.clear();
    indices.clear();
    for (int i = 0; i < count; ++i) vertices.push_back(SDL_Vertex{pts[i], c, SDL_FPoint{0, 0}});
    for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(sdl, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

void SdlRenderer::FillRect(Vec2 center, Vec2 size, float angleDegrees, Color color) {
    float radians = angleDegrees * kDeg2Rad;
    Vec2 ax = Vec2{std::cos(radians), std::sin(radians)} * (size.x / 2);
    Vec2 ay = Vec2{-std::sin(radians), std::cos(radians)} * (size.y / 2);
    SDL_FPoint corners[4] = {ToCanvas(center - ax - ay), ToCanvas(center + ax - ay),
                             ToCanvas(center + ax + ay), ToCanvas(center - ax + ay)};
    Fan(corners, 4, color);
}

void SdlRenderer::FillCircle(Vec2 center, float radius, Color color) {
    if (radius <= 0) return;
    float radiusPixels = radius * view.PixelsPerUnit() * pixelScale;
    // Segments by size, so a coin stays cheap and a large boulder stays round.
    int segments = std::clamp(int(radiusPixels * 0.6f), 12, 96);
    points.clear();
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        points.push_back(ToCanvas(center + Vec2{std::cos(a), std::sin(a)} * radius));
    }
    Fan(points.data(), segments, color);
}

void SdlRenderer::FillPolygon(const std::vector<Vec2>& polygon, Color color) {
    points.clear();
    for (Vec2 p : polygon) points.push_back(ToCanvas(p));
    Fan(points.data(), int(points.size()), color);
}

void SdlRenderer::Line(Vec2 a, Vec2 b, float width, Color color) {
    SDL_FPoint pa = ToCanvas(a), pb = ToCanvas(b);
    float dx = pb.x - pa.x, dy = pb.y - pa.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-4f) return;
    // At least one pixel wide, so hairlines (rope guides, outlines) never vanish.
    float half = std::max(width * view.PixelsPerUnit() * pixelScale, 1.0f) / 2;
    float nx = -dy / length * half, ny = dx / length * half;
    SDL_FPoint quad[4] = {
        {pa.x + nx, pa.y + ny}, {pb.x + nx, pb.y + ny}, {pb.x - nx, pb.y - ny}, {pa.x - nx, pa.y - ny}};
    Fan(quad, 4, color);
}

void SdlRenderer::DrawText(const std::string& s, Vec2 anchor, float pixelHeight, Color color, TextAlign align,
                           bool centreVertically, const TextCache::Outline* outline) {
    if (color.a <= 0 || pixelHeight <= 0) return;
    float wanted = pixelHeight * pixelScale;
    const TextCache::Line* line = text.Get(s, TextCache::QuantizeSize(wanted), align, outline);
    if (!line) return;
    float k = wanted / float(line->fontSize);  // the quantised size drawn at the exact height
    float w = float(line->width) * k, h = float(line->height) * k;
    float x = anchor.x * pixelScale;
    // An outline grows the picture on every side: the letters stay where plain ones would be.
    if (align == TextAlign::Center)
        x -= w / 2;
    else if (align == TextAlign::Right)
        x -= w - float(line->inset) * k;
    else
        x -= float(line->inset) * k;
    float y = anchor.y * pixelScale - (centreVertically ? line->capCenter * k : float(line->inset) * k);
    // Outlined letters carry their colours; only the opacity is laid over them.
    SDL_Color c = outline ? SDL_Color{255, 255, 255, ToSdl(color).a} : ToSdl(color);
    SDL_SetTextureColorMod(line->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line->texture, c.a);
    SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(sdl, line->texture, nullptr, &dst);
}

void SdlRenderer::OutlinedText(const std::string& s, Vec2 position, float height, Color color, Color outline,
                               float outlineWidth, TextAlign align) {
    const float pixelHeight = height * view.PixelsPerUnit();
    const float wanted = pixelHeight * pixelScale;
    const float k = wanted / float(TextCache::QuantizeSize(wanted));
    TextCache::Outline o;
    o.pixels = std::max(1, int(std::lround(outlineWidth * view.PixelsPerUnit() * pixelScale / k)));
    o.fill = ToSdl({color.r, color.g, color.b, 1});
    // The outline's opacity is kept relative to the letters', which the copy lays over both.
    o.line = ToSdl({outline.r, outline.g, outline.b, color.a > 0 ? std::min(1.0f, outline.a / color.a) : 1});
    DrawText(s, view.WorldToScreen(position), pixelHeight, color, align, true, &o);
}

// World text is centred vertically on its position, on the capitals, so a label sits in the
// middle of the shape it names.
void SdlRenderer::Text(const std::string& s, Vec2 position, float height, Color color, TextAlign align) {
    DrawText(s, view.WorldToScreen(position), height * view.PixelsPerUnit(), color, align, true);
}

void SdlRenderer::DrawSprite(const SpriteDraw& d) {
    if (!d.sprite || d.quads.empty() || d.tint.a <= 0) return;
    const float k = view.PixelsPerUnit() * pixelScale;  // canvas pixels per world unit
    SDL_Texture* texture =
        sprites.Get(*d.sprite, {std::fabs(d.worldPerUnit.x) * k, std::fabs(d.worldPerUnit.y) * k});
    if (!texture) return;
    const Vec2 size = d.sprite->Size();
    const SDL_Color c = ToSdl(d.tint);
    vertices.clear();
    indices.clear();
    // One call for all the pieces: they share the texture.
    bool upright = true;
    for (const SpriteQuad& q : d.quads) {
        const int first = int(vertices.size());
        SDL_Vertex corner[4];
        for (int i = 0; i < 4; ++i) {
            const SpriteVertex& v = q.corners[i];
            corner[i] =
                SDL_Vertex{ToCanvas(v.world), c, SDL_FPoint{v.picture.x / size.x, v.picture.y / size.y}};
        }
        upright = upright && UprightPiece(corner);
        if (QuarterTurned(corner)) {
            // SDL's software renderer copies two triangles that make an upright rectangle as a
            // plain blit, which cannot turn the picture a quarter: unshared corners keep its
            // triangles apart, and drawn as triangles.
            for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corner[i]);
            for (int i = 0; i < 6; ++i) indices.push_back(first + i);
        } else {
            vertices.insert(vertices.end(), corner, corner + 4);
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    // Upright pieces (a whole picture, or the nine of a sliced panel) are plain copies, which the
    // software renderer does several times faster than textured triangles.
    if (upright) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        for (size_t i = 0; i + 3 < vertices.size(); i += 4) CopyPiece(texture, &vertices[i], w, h);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    SDL_RenderGeometry(sdl, texture, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

void SdlRenderer::DrawImage(const ImageDraw& d) {
    // World y runs up, the canvas's down: the image's top row lands at the rect's top.
    const SDL_FPoint a = ToCanvas({d.world.x, d.world.y + d.world.height});
    const SDL_FPoint b = ToCanvas({d.world.x + d.world.width, d.world.y});
    images.Draw(sdl, d, SDL_FRect{a.x, a.y, b.x - a.x, b.y - a.y});
}

// Upright on screen, but with the picture's x running up or down it.
bool SdlRenderer::QuarterTurned(const SDL_Vertex* v) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    const bool firstEdgeAcross =
        same(v[0].position.y, v[1].position.y) && same(v[1].position.x, v[2].position.x);
    const bool firstEdgeDown =
        same(v[0].position.x, v[1].position.x) && same(v[1].position.y, v[2].position.y);
    if (!firstEdgeAcross && !firstEdgeDown) return false;
    // Along the edge that runs across the screen, the picture's u should change.
    const SDL_Vertex& a = firstEdgeAcross ? v[0] : v[1];
    const SDL_Vertex& b = firstEdgeAcross ? v[1] : v[2];
    return same(a.tex_coord.x, b.tex_coord.x);
}

// A rectangle upright on screen showing an upright rectangle of the picture (mirrored or not):
// its first edge runs across the screen with the picture's u changing along it.
bool SdlRenderer::UprightPiece(const SDL_Vertex* v) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    return same(v[0].position.y, v[1].position.y) && same(v[1].position.x, v[2].position.x) &&
           same(v[2].position.y, v[3].position.y) && same(v[3].position.x, v[0].position.x) &&
           same(v[0].tex_coord.y, v[1].tex_coord.y) && same(v[1].tex_coord.x, v[2].tex_coord.x) &&
           same(v[2].tex_coord.y, v[3].tex_coord.y) && same(v[3].tex_coord.x, v[0].tex_coord.x) &&
           !same(v[0].tex_coord.x, v[1].tex_coord.x) && !same(v[1].tex_coord.y, v[2].tex_coord.y) &&
           !same(v[0].position.x, v[1].position.x) && !same(v[1].position.y, v[2].position.y);
}

void SdlRenderer::CopyPiece(SDL_Texture* texture, const SDL_Vertex* v, int texW, int texH) {
    const float x0 = std::min(v[0].position.x, v[2].position.x),
                x1 = std::max(v[0].position.x, v[2].position.x);
    const float y0 = std::min(v[0].position.y, v[2].position.y),
                y1 = std::max(v[0].position.y, v[2].position.y);
    const float u0 = std::min(v[0].tex_coord.x, v[2].tex_coord.x),
                u1 = std::max(v[0].tex_coord.x, v[2].tex_coord.x);
    const float t0 = std::min(v[0].tex_coord.y, v[2].tex_coord.y),
                t1 = std::max(v[0].tex_coord.y, v[2].tex_coord.y);
    const int sx0 = int(std::lround(u0 * float(texW))), sx1 = int(std::lround(u1 * float(texW)));
    const int sy0 = int(std::lround(t0 * float(texH))), sy1 = int(std::lround(t1 * float(texH)));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    // Which picture corner landed at the screen's top-left says how it is mirrored.
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    const SDL_Vertex& topLeft = same(v[0].position.x, x0) ? (same(v[0].position.y, y0) ? v[0] : v[3])
                                                          : (same(v[1].position.y, y0) ? v[1] : v[2]);
    int flip = SDL_FLIP_NONE;
    if (same(topLeft.tex_coord.x, u1)) flip |= SDL_FLIP_HORIZONTAL;
    if (same(topLeft.tex_coord.y, t1)) flip |= SDL_FLIP_VERTICAL;
    // Edges on whole pixels, so the pieces of a sliced picture meet without a seam whatever its scale.
    const float ex0 = std::round(x0), ex1 = std::round(x1), ey0 = std::round(y0), ey1 = std::round(y1);
    if (ex1 <= ex0 || ey1 <= ey0) return;
    const SDL_FRect dst{ex0, ey0, ex1 - ex0, ey1 - ey0};
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(sdl, texture, &src, &dst);
    else
        SDL_RenderCopyExF(sdl, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

// Screen text hangs from its position: the top of the line at pixels.y.
void SdlRenderer::ScreenText(const std::string& s, Vec2 pixels, float pixelHeight, Color color,
                             TextAlign align) {
    DrawText(s, pixels, pixelHeight, color, align, false);
}

// Measured at the size it would be drawn at, so a layout that fits the text fits what is drawn.
float SdlRenderer::TextWidth(const std::string& s, float pixelHeight) {
    if (s.empty() || pixelHeight <= 0) return 0;
    const float wanted = pixelHeight * pixelScale;
    const int size = TextCache::QuantizeSize(wanted);
    const int width = text.Width(s, size);
    if (width < 0) return Renderer::TextWidth(s, pixelHeight);
    return float(width) * (wanted / float(size)) / pixelScale;
}

void SdlRenderer::SetClip(std::optional<Rect> r) {
    if (!r) {
        SDL_RenderSetClipRect(sdl, nullptr);
        return;
    }
    // Whole canvas pixels, rounded outward so nothing inside the rectangle is lost.
    const float s = pixelScale;
    const int x0 = int(std::floor(r->x * s)), y0 = int(std::floor(r->y * s));
    const int x1 = int(std::ceil((r->x + r->width) * s)), y1 = int(std::ceil((r->y + r->height) * s));
    const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(sdl, &clip);
}

// On screen the rectangle's x, y is its corner nearest the origin, the top-left.
void SdlRenderer::ScreenFillRect(Rect r, Color color) {
    float s = pixelScale;
    SDL_FPoint corners[4] = {{r.x * s, r.y * s},
                             {(r.x + r.width) * s, r.y * s},
                             {(r.x + r.width) * s, (r.y + r.height) * s},
                             {r.x * s, (r.y + r.height) * s}};
    Fan(corners, 4, color);
}

}  // namespace engine::sdl
