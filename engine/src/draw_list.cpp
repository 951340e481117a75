#include "draw_list.h"

#include <algorithm>

#include "call_out.h"
#include "engine/component.h"
#include "engine/drawable.h"

namespace engine {

void DrawList::Join(Component& c) {
    if (c.drawSlot >= 0) return;
    // Found once here, so no frame ever has to ask each component what it is.
    auto* d = dynamic_cast<Drawable*>(&c);
    if (!d) return;
    c.drawSlot = int32_t(entries.size());
    entries.push_back({&c, d, nextJoin++, 0, 0});
}

void DrawList::Leave(Component& c) {
    if (c.drawSlot < 0) return;
    entries[size_t(c.drawSlot)].component = nullptr;
    c.drawSlot = -1;
    ++nulls;
    // Headless runs never draw, so pooled objects coming and going must not grow the list forever.
    if (!drawing && nulls > 64 && nulls * 2 > entries.size()) Compact();
}

void DrawList::Compact() {
    if (nulls == 0) return;
    std::erase_if(entries, [](const Entry& e) { return !e.component; });
    for (size_t i = 0; i < entries.size(); ++i) entries[i].component->drawSlot = int32_t(i);
    nulls = 0;
}

void DrawList::Sort() {
    for (Entry& e : entries) {
        e.layer = layers.IndexOf(e.drawable->SortingLayer());
        e.order = e.drawable->SortingOrder();
    }
    auto before = [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.joined < b.joined;
    };
    // Orders rarely change between frames; most frames find the list already in order.
    if (std::is_sorted(entries.begin(), entries.end(), before)) return;
    std::sort(entries.begin(), entries.end(), before);
    for (size_t i = 0; i < entries.size(); ++i) entries[i].component->drawSlot = int32_t(i);
}

void DrawList::Draw(Renderer& r) {
    Compact();
    Sort();
    drawing = true;
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Read afresh each time: a Draw may disable another drawable, or join new ones.
        Entry e = entries[i];
        if (!e.component) continue;
        CallOut(*e.component, "Draw", [&] { e.drawable->Draw(r); });
    }
    drawing = false;
}

}  // namespace engine
