/*
 * Fills a container with a centred grid of bricks, each showing a sprite drawn from a list by the
 * runtime's random generator. Awake lays the grid only when the container has no children, while a
 * direct call to CreateBackground lays it again over the children already there. The order of the
 * container's children ties the runs together: a child's index decides its cell.
 */
#include "objects/traps/tower_background.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_store.h"

namespace {
constexpr float kPixelsPerUnit = 100;
}

void TowerBackground::Fields(engine::Archive& a) {
    a.Field("bg", bg);
    size_t n = 2;
    if (a.BeginArray("Size", n)) {
        if (n != 2) {
            a.Fail("Size: expected 2 whole numbers (columns, rows)");
        } else {
            a.Value(nullptr, Size.x);
            a.Value(nullptr, Size.y);
        }
        a.EndArray();
    }
    a.Field("Container", Container);
    // Zero is allowed and lays no bricks. A negative count would become a huge number when cast to
    // size_t further down.
    if (a.Loading() && !a.RefsOnly() && (Size.x < 0 || Size.y < 0)) a.Fail("Size: cannot be negative");
}

void TowerBackground::Awake() {
    if (engine::GameObject* holder = Container.Get(); holder && holder->GetTransform().ChildCount() == 0)
        CreateBackground();
}

void TowerBackground::CreateBackground() {
    engine::GameObject* holder = Container.Get();
    if (bg.empty() || !holder) return;
    engine::Runtime& rt = GetGameObject().GetRuntime();
    const engine::Sprite* first = rt.Sprites().Get(bg.front());
    if (!first) return;
    // The first sprite alone sets the spacing, whichever pictures the cells then draw.
    const float w = first->Size().x / kPixelsPerUnit, h = first->Size().y / kPixelsPerUnit;
    engine::Transform& box = holder->GetTransform();
    for (int i = 0; i < Size.x; ++i)
        for (int a = 0; a < Size.y; ++a) {
            // Children are numbered up each column in turn: with 4 rows, column 2, row 1 (from 0)
            // is child 1 + 2 * 4 = 9.
            const size_t index = static_cast<size_t>(a + i * Size.y);
            engine::Transform* cell = box.GetChild(index);
            engine::GameObject* brick = cell ? &cell->Owner() : rt.CreateObject("newGo", &box);
            brick->SetActive(true);
            brick->SetName("Brick " + std::to_string(i + 1) + "-" + std::to_string(a + 1));
            // Across by the tile's height and up by its width: square tiles are what it is for.
            brick->GetTransform().SetLocalPosition(
                {w / 2 - w * Size.x / 2 + h * i, h / 2 - h * Size.y / 2 + w * a, 0});
            brick->GetTransform().SetLocalScale({1, 1, 1});
            auto* picture = brick->GetComponent<engine::SpriteRenderer>();
            if (!picture) picture = brick->AddComponent<engine::SpriteRenderer>();
            picture->sprite = bg[static_cast<size_t>(rt.Rng().Range(0, static_cast<int>(bg.size())))];
            picture->sortingOrder = SortingOrder;
            picture->sortingLayer = "Background";
        }
    // Surplus bricks are kept, switched off: going from 3 by 3 to 3 by 2 hides children 6 to 8,
    // and a larger grid switches them on again.
    for (size_t k = static_cast<size_t>(Size.x) * static_cast<size_t>(Size.y); k < box.ChildCount(); ++k)
        box.GetChild(k)->Owner().SetActive(false);
}
