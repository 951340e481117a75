#pragma once
// A picture from an SVG file, rasterised whenever a screen needs it at a new pixel size.
//
// Its units are the SVG's own user units: the viewBox, or width and height when there is none.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class Sprite {
public:
    // nullptr, with the reason in *error, when the text is no SVG document or gives it no size.
    static std::unique_ptr<Sprite> FromSvg(std::string name, std::string_view svgText,
                                           std::string* error = nullptr);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& Name() const { return name; }
    Vec2 Size() const { return size; }  // user units
    // Different for every sprite made in the process, so caches may key on it where an address
    // could be reused.
    uint64_t Serial() const { return serial; }

    // The whole picture stretched over width × height pixels, rows from the top, each pixel
    // 0xAARRGGBB with straight (not premultiplied) alpha. Fully transparent pixels take the colour
    // of their visible neighbours, so a filtered edge blends toward the edge's own colour rather
    // than black. False when the size is not positive or the picture cannot be drawn.
    bool Rasterise(int width, int height, std::vector<uint32_t>& pixels) const;
    // How many times it has been rasterised: a picture on screen should be, once per size.
    int Rasterisations() const { return rasterisations; }

private:
    struct Document;
    Sprite(std::string name, std::unique_ptr<Document> document, Vec2 size);

    std::string name;
    std::unique_ptr<Document> document;
    Vec2 size;
    uint64_t serial;
    mutable int rasterisations = 0;
};

}  // namespace engine
