#pragma once
// The drawables of a run: components join when enabled on an active object and leave when
// disabled or destroyed, so a frame draws without searching the scene.
#include <cstdint>
#include <vector>

#include "sorting_layers.h"

namespace engine {

class Component;
class Drawable;
class Renderer;
class TemplateStore;

class DrawList {
public:
    explicit DrawList(const TemplateStore& assets) : layers(assets) {}

    // Components that are not drawables are left out.
    void Join(Component& c);
    void Leave(Component& c);
    // Everything that joined, by sorting layer, sorting order, then joining order. Drawables
    // joining during the pass draw from the next frame; those leaving are skipped at once.
    void Draw(Renderer& renderer);
    size_t Count() const { return entries.size() - nulls; }

private:
    struct Entry {
        Component* component;
        Drawable* drawable;
        uint64_t joined;
        int layer;
        int order;
    };
    void Compact();
    void Sort();

    SortingLayers layers;
    std::vector<Entry> entries;
    size_t nulls = 0;
    uint64_t nextJoin = 0;
    bool drawing = false;
};

}  // namespace engine
