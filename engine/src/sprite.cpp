/*
 * Loads SVG text and renders it to straight-alpha 32-bit pixels at a requested size. FromSvg
 * parses the text, settles the picture's natural size and wraps the librsvg handle in a Sprite.
 * Rasterise then scales that document onto a temporary cairo surface, copies the rows out through
 * Unpremultiply and finishes with Bleed, which relies on alpha already being in its final form.
 */
#include "engine/sprite.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

// Owns one reference to the librsvg handle and drops it on destruction.
struct Sprite::Document {
    RsvgHandle* handle = nullptr;
    ~Document() {
        if (handle) g_object_unref(handle);
    }
};

namespace {

// Starts at 1, so 0 is not handed out. Being atomic, it gives distinct numbers to sprites built at
// the same time on different threads.
std::atomic<uint64_t> nextSerial{1};

// Bigger than any screen needs; keeps a bad size from asking cairo for gigabytes.
constexpr int kMaxSide = 8192;

// Divides each colour by alpha, rounding to nearest: 0x80400000 has alpha 128 and red 64, and (64
// * 255 + 64) / 128 gives red 128. Alpha 0 returns early because it would divide by zero. The cap
// at 255 stops a channel larger than alpha from spilling into the next one's bits.
uint32_t Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0 || a == 255) return p;
    auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) |
           channel(p & 0xFF);
}

// Gives each invisible pixel the mean colour of its visible neighbours (alpha stays 0).
void Bleed(std::vector<uint32_t>& px, int w, int h) {
    std::vector<uint32_t> src = px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& out = px[size_t(y) * size_t(w) + size_t(x)];
            if (out >> 24) continue;
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    uint32_t q = src[size_t(ny) * size_t(w) + size_t(nx)];
                    // Only visible pixels contribute, so colour spreads outward by a single pixel.
                    if (!(q >> 24)) continue;
                    r += (q >> 16) & 0xFF;
                    g += (q >> 8) & 0xFF;
                    b += q & 0xFF;
                    ++n;
                }
            }
            if (n) out = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
}

}  // namespace

Sprite::Sprite(std::string name, std::unique_ptr<Document> document, Vec2 size)
    : name(std::move(name)), document(std::move(document)), size(size), serial(nextSerial++) {}

// Defined here because the unique_ptr needs the complete Document type to delete it.
Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::FromSvg(std::string name, std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Sprite> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    GError* gerror = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &gerror);
    if (!handle) {
        std::string why = gerror && gerror->message ? gerror->message : "not an SVG document";
        if (gerror) g_error_free(gerror);
        return fail(why);
    }
    // From here on the document owns the handle, so the failure return below releases it too.
    auto doc = std::make_unique<Document>();
    doc->handle = handle;
    // Lengths in cm or pt mean the same on every machine.
    rsvg_handle_set_dpi(handle, 96);

    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    Vec2 size;
    // The viewBox wins over width and height: a 2cm wide picture with a 64 x 64 viewBox counts as
    // 64 x 64.
    if (hasViewBox) {
        size = {float(viewBox.width), float(viewBox.height)};
    } else {
        double w = 0, h = 0;
        if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) size = {float(w), float(h)};
    }
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    // Rasterise divides by both sides.
    if (!(size.x > 0) || !(size.y > 0)) return fail("the picture has no size (give it a viewBox)");
    return std::unique_ptr<Sprite>(new Sprite(std::move(name), std::move(doc), size));
}

bool Sprite::Rasterise(int width, int height, std::vector<uint32_t>& pixels) const {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    // The document fills a viewport of its own size, scaled to the pixels: non-uniform scales
    // stretch it rather than letterbox it.
    cairo_scale(cr, double(width) / size.x, double(height) / size.y);
    // A 64 x 32 picture asked for at 128 x 128 is scaled by 2 and 4, while the viewport stays 64 x
    // 32.
    RsvgRectangle viewport{0, 0, size.x, size.y};
    GError* gerror = nullptr;
    bool drawn = rsvg_handle_render_document(document->handle, cr, &viewport, &gerror);
    if (gerror) g_error_free(gerror);
    cairo_destroy(cr);
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    if (drawn) {
        ++rasterisations;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Source rows may be padded, so they advance by stride in bytes; the output is packed at
        // exactly width pixels per row.
        const int stride = cairo_image_surface_get_stride(surface);
        pixels.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            // Cairo's ARGB32 is one native-endian 32-bit word per pixel, premultiplied.
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            uint32_t* out = pixels.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x) out[x] = Unpremultiply(row[x]);
        }
        Bleed(pixels, width, height);
    }
    cairo_surface_destroy(surface);
    return drawn;
}

}  // namespace engine
