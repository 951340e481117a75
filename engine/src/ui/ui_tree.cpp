/*
 * Answers questions about the object hierarchy by climbing from an object through its parents, or
 * by scanning one object's components. Enabled canvases bound the climbs: one ends the search for
 * a parent's place and cuts off the canvas groups above it. Nothing is cached here, so each call
 * sees the tree as it stands.
 */
#include "ui_tree.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/selectable.h"

namespace engine::ui::tree {

Parts Find(const GameObject& object) {
    Parts p;
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (!c->Enabled()) continue;
        // The first enabled component of a kind fills its slot; later ones fall through to the
        // remaining tests and change nothing there.
        if (!p.rect)
            if (auto* r = dynamic_cast<RectTransform*>(c)) {
                p.rect = r;
                continue;
            }
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            p.raycastTarget |= g->RaycastTarget();
            continue;
        }
        if (!p.group)
            if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
                p.group = g;
                continue;
            }
        if (!p.canvas)
            if (auto* k = dynamic_cast<Canvas*>(c)) {
                p.canvas = k;
                continue;
            }
        if (!p.layout)
            if (auto* l = dynamic_cast<LayoutGroup*>(c)) {
                p.layout = l;
                continue;
            }
        // There is no continue after this match, so the same component is still tested for
        // clipping below.
        if (!p.selectable)
            if (auto* s = dynamic_cast<Selectable*>(c)) p.selectable = s;
        if (dynamic_cast<RectMask*>(c)) p.clips = true;
        if (auto* list = dynamic_cast<RecyclingListView*>(c)) p.clips |= list->clip;
    }
    return p;
}

Canvas* EnabledCanvas(const GameObject& object) {
    Canvas* c = object.GetComponent<Canvas>();
    return c && c->Enabled() ? c : nullptr;
}

Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = EnabledCanvas(*o)) return c;
    return nullptr;
}

Placement ParentPlacement(const GameObject& object) {
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) {
        if (Canvas* c = EnabledCanvas(*p)) return c->RootPlacement();
        if (auto* rect = p->GetComponent<RectTransform>()) {
            Placement place = rect->Resolve();
            // Arranging needs the parent's resolved rect, so it comes after Resolve and before the
            // caller goes on to place the child.
            if (auto* layout = p->GetComponent<LayoutGroup>(); layout && layout->Enabled())
                layout->Arrange(place.rect);
            return place;
        }
    }
    return {Affine::Identity(), Rect{}};
}

bool GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            // The refusal is tested before ignoreParentGroups, so a group that ignores its parents
            // can still block its own controls.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
        // Checked after the object's own groups, so groups on the canvas object count and those
        // above it do not.
        if (EnabledCanvas(*o)) return true;
    }
    return true;
}

}  // namespace engine::ui::tree
