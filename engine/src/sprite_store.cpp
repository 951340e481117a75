/*
 * Makes sprites from SVG text and keeps them by path, so later requests for a path get the stored
 * one. Get reads a file under the assets root on first use; Add takes the text from the caller and
 * replaces what the path held. Add and Clear raise `generation`, while a load in Get doesn't.
 */
#include "engine/sprite_store.h"

#include <fstream>
#include <sstream>

#include "asset_path.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace engine {

SpriteStore::SpriteStore(std::string assetsRoot) : root(std::move(assetsRoot)) {}
SpriteStore::~SpriteStore() = default;

const Sprite* SpriteStore::Get(std::string_view path) {
    if (auto it = sprites.find(path); it != sprites.end()) return it->second.get();
    // Made before the file is touched: a failed load leaves an empty slot, so the path warns once,
    // not on each call.
    auto& slot = sprites[std::string(path)];
    auto file = AssetFile(root, path, ".svg");
    if (!file) {
        Log::Warning("[Sprite] Picture path not allowed: " + std::string(path));
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Warning("[Sprite] Missing picture: " + std::string(path) + ".svg");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    slot = Sprite::FromSvg(std::string(path), text.str(), &error);
    if (!slot) Log::Warning("[Sprite] " + std::string(path) + ".svg is no picture: " + error);
    return slot.get();
}

const Sprite* SpriteStore::Add(std::string_view path, std::string_view svgText) {
    std::string error;
    auto sprite = Sprite::FromSvg(std::string(path), svgText, &error);
    if (!sprite) {
        Log::Warning("[Sprite] " + std::string(path) + " is no picture: " + error);
        return nullptr;
    }
    // Reached only after parsing worked, so bad text leaves the stored sprite alone.
    auto& slot = sprites[std::string(path)];
    slot = std::move(sprite);
    ++generation;
    return slot.get();
}

void SpriteStore::Clear() {
    sprites.clear();
    ++generation;
}

}  // namespace engine
