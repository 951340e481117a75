#include <algorithm>

#include "call_out.h"

#include "engine/camera.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace engine {

void Runtime::Render() {
    Renderer& r = backend->GetRenderer();
    Camera* cam = Camera::Main();
    if (cam) {
        r.SetView(cam->GetTransform().Position().XY(), cam->orthographicSize);
        r.Clear(cam->backgroundColor);
    } else {
        r.SetView({0, 0}, 10);
        r.Clear(Color::Rgb(24, 32, 56));
    }
    struct Item {
        int order;
        size_t seq;
        Component* c;
    };
    std::vector<Item> items;
    size_t seq = 0;
    for (Component* c : running) {
        if (!c || !c->Draws()) continue;
        auto* d = dynamic_cast<Drawable*>(c);
        items.push_back({d ? d->SortingOrder() : 0, seq++, c});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    for (auto& i : items) CallOut(*i.c, "Draw", [&] { i.c->Draw(r); });
    backend->Present();
}

}  // namespace engine
