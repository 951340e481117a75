#pragma once
// The run's pictures by asset path, each read and parsed once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Sprite;

class SpriteStore {
public:
    explicit SpriteStore(std::string assetsRoot);
    ~SpriteStore();

    // "Sprites/Objects/Pin" is assets/Sprites/Objects/Pin.svg. nullptr when the file is missing,
    // lies outside the assets folder or is no picture, with one warning per path however often
    // it is asked for.
    const Sprite* Get(std::string_view path);
    // A picture made from SVG text in code or a test, put under `path` in place of any other;
    // nullptr (logged) when the text is no picture.
    const Sprite* Add(std::string_view path, std::string_view svgText);
    // Forgets every picture, and every path that had none (they are warned about again).
    void Clear();
    // Changes whenever a picture already handed out may have gone (Add, Clear): holders of a
    // Sprite pointer ask again when it moves.
    uint64_t Generation() const { return generation; }

private:
    std::string root;
    uint64_t generation = 0;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;  // null: known missing
};

}  // namespace engine
