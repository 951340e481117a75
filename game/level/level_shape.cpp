/*
 * Draws one piece of scenery through sprite renderers on its own object. Start runs Layout, which
 * collects the LevelShapes under the same root, has the joins worked out for the whole set and
 * passes this piece's share to the body and corner steps. Renderers are made when first needed,
 * then reused or switched off, so Layout can run again after a change. A backdrop takes no part in
 * the joins; it is fitted to the camera's view in Layout and again in each LateUpdate.
 */
#include "level/level_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

namespace {

using engine::SpriteRenderer;
using engine::Vec2;

struct KindName {
    SceneryKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {{SceneryKind::Wall, "Wall"},         {SceneryKind::Ledge, "Ledge"},
                               {SceneryKind::Floor, "Floor"},       {SceneryKind::Ceiling, "Ceiling"},
                               {SceneryKind::Platform, "Platform"}, {SceneryKind::Backdrop, "Backdrop"}};

// What LayOutBody copies into the body's renderer for a kind; order ranks the picture within its
// sorting layer.
struct Look {
    const char* sprite;
    SpriteRenderer::DrawMode mode;
    SpriteRenderer::Border border;
    int order;
};

Look LookOf(SceneryKind kind) {
    using Mode = SpriteRenderer::DrawMode;
    switch (kind) {
        case SceneryKind::Ledge:
            return {"Sprites/Scenery/Ledge", Mode::Sliced, {24, 14, 24, 26}, LevelShape::kLedgeOrder};
        case SceneryKind::Floor:
            return {"Sprites/Scenery/Ledge", Mode::Sliced, {24, 14, 24, 26}, LevelShape::kFloorOrder};
        case SceneryKind::Ceiling:
            return {"Sprites/Scenery/StoneBlock", Mode::Sliced, {22, 22, 22, 22}, LevelShape::kFloorOrder};
        case SceneryKind::Platform:
            return {"Sprites/Scenery/Platform", Mode::Sliced, {24, 12, 24, 12}, LevelShape::kLedgeOrder};
        // Order 0 doesn't put it in front of the negative orders of the other kinds, because
        // LayOutBody moves the backdrop to the Background layer.
        case SceneryKind::Backdrop:
            return {"Sprites/Scenery/Backdrop", Mode::Tiled, {}, 0};
        // Walls use the return below the switch, which also gives a value without a case a usable
        // look.
        case SceneryKind::Wall:
            break;
    }
    return {"Sprites/Scenery/StoneBlock", Mode::Sliced, {22, 22, 22, 22}, LevelShape::kWallOrder};
}

constexpr const char* kMortar = "Sprites/Scenery/StoneWall";
constexpr const char* kCorner = "Sprites/Scenery/CornerInner";
// Mortar courses only show in masses this big each way, inset from the rim; a ledge keeps them
// below its capstone.
constexpr float kMortarFrom = 0.8f;
// Taken off the whole width and height, so half of it shows on each side: a block 2 wide gets
// mortar 1.88 wide, 0.06 in from either edge.
constexpr float kMortarInset = 0.12f;
constexpr float kCapHeight = 0.2f;
// The fillet's corner tucks this far inside both blocks, so no hairline of backdrop shows.
constexpr float kCornerTuck = 0.06f;

// The kinds that may carry mortar; platforms and the backdrop never do.
bool IsStone(SceneryKind k) {
    return k == SceneryKind::Wall || k == SceneryKind::Ceiling || k == SceneryKind::Ledge ||
           k == SceneryKind::Floor;
}

}  // namespace

void LevelShape::Fields(engine::Archive& a) {
    a.Field("kind", kind);
    a.Field("size", size);
    a.Field("offset", offset);
    a.Field("color", color);
    if (a.Loading() && !a.RefsOnly()) {
        SceneryKind k;
        if (!KindFromName(kind, &k))
            a.Fail("kind: expected Wall, Ledge, Floor, Ceiling, Platform or Backdrop");
        // Written as "not above 0" so that NaN fails too; a test for "0 or less" would let it
        // through.
        if (!(size.x > 0) || !(size.y > 0)) a.Fail("size: expected two numbers above 0");
    }
}

// The out pointer may be null when only the name is being tested, and it is left untouched when
// nothing matches.
bool LevelShape::KindFromName(const std::string& name, SceneryKind* out) {
    for (const KindName& k : kKinds)
        if (name == k.name) {
            if (out) *out = k.kind;
            return true;
        }
    return false;
}

SceneryKind LevelShape::Kind() const {
    // An unknown name leaves this default in place, so such a piece is treated as a wall.
    SceneryKind k = SceneryKind::Wall;
    KindFromName(kind, &k);
    return k;
}

// The result is the axis-aligned box around the four transformed corners. A 2 by 1 piece turned a
// quarter comes out 1 wide and 2 high; at other angles the box is larger than the piece itself.
engine::Rect LevelShape::WorldBox(bool* upright) const {
    const engine::Transform& t = GetTransform();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const Vec2 p = t.TransformPoint(engine::Vec3(offset + Vec2{size.x * sx, size.y * sy})).XY();
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    if (upright) {
        const Vec2 right = t.Right().XY();
        *upright = right.x > 0 && std::fabs(right.y) < 1e-3f;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

SpriteRenderer* LevelShape::Body() const {
    return body.Get();
}
SpriteRenderer* LevelShape::Mortar() const {
    return mortar.Get();
}
// Includes corner renderers that are switched off at the moment, so callers that want the visible
// ones must check.
std::vector<SpriteRenderer*> LevelShape::Corners() const {
    std::vector<SpriteRenderer*> out;
    for (const auto& c : corners)
        if (SpriteRenderer* sr = c.Get()) out.push_back(sr);
    return out;
}

SpriteRenderer* LevelShape::Picture(engine::Ref<SpriteRenderer>& slot) {
    if (!slot) slot = GetGameObject().AddComponent<SpriteRenderer>();
    return slot.Get();
}

void LevelShape::Start() {
    Layout();
}

void LevelShape::LateUpdate() {
    // The window may change shape at any time; the backdrop follows.
    if (Kind() == SceneryKind::Backdrop) FitView();
}

void LevelShape::Layout() {
    const SceneryKind k = Kind();
    SceneryJoin mine;
    if (k != SceneryKind::Backdrop) {
        // Every piece of the level, to see which ones this one meets.
        std::vector<SceneryPiece> pieces;
        // This piece's place in the list; the joins are read back at the same index, so pieces
        // must stay in the order they were pushed.
        size_t self = 0;
        for (LevelShape* s : GetTransform().Root()->Owner().GetComponentsInChildren<LevelShape>()) {
            if (s == this) self = pieces.size();
            SceneryPiece p;
            p.kind = s->Kind();
            p.box = s->WorldBox(&p.upright);
            pieces.push_back(p);
        }
        if (self < pieces.size()) mine = JoinScenery(pieces)[self];
    }
    LayOutBody(mine);
    LayOutMortar();
    LayOutCorners(mine.corners);
    // Has to follow LayOutBody, which creates the renderer and sets its sprite; the size and
    // offset set there are then replaced.
    if (k == SceneryKind::Backdrop) FitView();
}

void LevelShape::LayOutBody(const SceneryJoin& join) {
    const Look look = LookOf(Kind());
    SpriteRenderer* sr = Picture(body);
    sr->sprite = look.sprite;
    sr->drawMode = look.mode;
    sr->border = look.border;
    sr->sortingLayer = Kind() == SceneryKind::Backdrop ? "Background" : "Default";
    sr->sortingOrder = look.order;
    sr->color = color;
    sr->size = size;
    sr->offset = offset;
    // Without a join the size and offset fields stand exactly as given, and the detour through
    // world units is skipped.
    if (join.left == 0 && join.right == 0 && join.bottom == 0 && join.top == 0) return;
    // The joins are in world units along the world's axes; the piece is upright, so its own axes
    // are the world's, only scaled.
    const engine::Transform& t = GetTransform();
    // Widens the world box by the joins, then turns two opposite corners back into local units. A
    // box from x 0 to 4 with a right join of 0.5 ends at 4.5; on an object scaled by 2 that is a
    // local width of 2.25.
    const engine::Rect box = WorldBox();
    const Vec2 lo{box.x - join.left, box.y - join.bottom};
    const Vec2 hi{box.x + box.width + join.right, box.y + box.height + join.top};
    const Vec2 a = t.InverseTransformPoint(engine::Vec3(lo)).XY();
    const Vec2 b = t.InverseTransformPoint(engine::Vec3(hi)).XY();
    // A negative scale can swap the two corners, so the size takes absolute values.
    sr->size = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    sr->offset = (a + b) * 0.5f;
}

void LevelShape::LayOutMortar() {
    const SceneryKind k = Kind();
    const bool wanted = IsStone(k) && size.x >= kMortarFrom && size.y >= kMortarFrom;
    // An earlier layout may have made the mortar, so it is hidden here; when there is none, none
    // is created.
    if (!wanted) {
        if (SpriteRenderer* sr = mortar.Get()) sr->SetEnabled(false);
        return;
    }
    SpriteRenderer* sr = Picture(mortar);
    sr->SetEnabled(true);
    sr->sprite = kMortar;
    sr->drawMode = SpriteRenderer::DrawMode::Tiled;
    // One above its own body but still under the next kind: a ledge's mortar lies at -29, below
    // walls at -20.
    sr->sortingOrder = LookOf(k).order + 1;
    sr->color = color;
    // A capped piece loses the cap's height at the top only, so the picture is shorter and moves
    // down by half of that. A 1 by 1 ledge gets mortar 0.88 by 0.68, its middle 0.1 lower.
    const bool capped = k == SceneryKind::Ledge || k == SceneryKind::Floor;
    sr->size = {size.x - kMortarInset, size.y - kMortarInset - (capped ? kCapHeight : 0)};
    sr->offset = offset - Vec2{0, capped ? kCapHeight / 2 : 0};
}

void LevelShape::LayOutCorners(const std::vector<SceneryCorner>& at) {
    while (corners.size() < at.size()) corners.emplace_back();
    const engine::Transform& t = GetTransform();
    // Distance along each axis from the meeting point to the picture's middle.
    const float reach = kSceneryCornerSize / 2 - kCornerTuck;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The list never shrinks. If three corners were made before and one is wanted now, the
        // last two are switched off and kept for later.
        if (i >= at.size()) {
            if (SpriteRenderer* sr = corners[i].Get()) sr->SetEnabled(false);
            continue;
        }
        const SceneryCorner& c = at[i];
        SpriteRenderer* sr = Picture(corners[i]);
        sr->SetEnabled(true);
        sr->sprite = kCorner;
        sr->drawMode = SpriteRenderer::DrawMode::Simple;
        sr->sortingOrder = kCornerOrder;
        sr->color = color;
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        // The picture lies right of and above the meeting point, or left or below when flipped,
        // and its corner passes that point by the tuck.
        const Vec2 centre = c.at + Vec2{c.flipX ? -reach : reach, c.flipY ? -reach : reach};
        // The corner's size is fixed in world units; converting its box to local units keeps that
        // size whatever the object's scale.
        const Vec2 a =
            t.InverseTransformPoint(engine::Vec3(centre - Vec2{reach + kCornerTuck, reach + kCornerTuck}))
                .XY();
        const Vec2 b =
            t.InverseTransformPoint(engine::Vec3(centre + Vec2{reach + kCornerTuck, reach + kCornerTuck}))
                .XY();
        sr->size = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        sr->offset = (a + b) * 0.5f;
    }
}

// Tiles stay on the grid laid from the box's top-left corner, wherever the view reaches, so the
// pilasters stand at the level's walls in any window.
void LevelShape::FitView() {
    SpriteRenderer* sr = body.Get();
    if (!sr) return;
    const engine::Sprite* picture = sr->Picture();
    // Without a picture or a usable scale there is no tile size to divide by. The layout is left
    // as it is, and the next LateUpdate tries again.
    if (!picture || sr->pixelsPerUnit <= 0) return;
    const Vec2 tile = picture->Size() / sr->pixelsPerUnit;
    if (tile.x <= 0 || tile.y <= 0) return;
    const engine::Transform& t = GetTransform();
    const engine::Rect view = engine::Camera::MainView(GetGameObject().GetRuntime()).WorldRect();
    // The view and the box in the backdrop's own units.
    float x0 = offset.x - size.x / 2, x1 = offset.x + size.x / 2;
    float y0 = offset.y - size.y / 2, y1 = offset.y + size.y / 2;
    // Taken before the loop widens the box. Taken afterwards, the grid would shift with the
    // camera.
    const float ax = x0, ay = y1;
    // The range grows to hold the view's corners but never shrinks, so the backdrop covers at
    // least its own box.
    for (float vx : {view.x, view.x + view.width})
        for (float vy : {view.y, view.y + view.height}) {
            const Vec2 p = t.InverseTransformPoint({vx, vy, 0}).XY();
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    // A tiled picture puts a tile's middle on its own middle: pick the grid tile nearest the
    // view's middle and reach out from it far enough each way.
    auto fit = [](float lo, float hi, float anchor, float step, float* centre, float* extent) {
        // With anchor 0, step 2 and a range of -1 to 6, the middle 2.5 gives k = 1 and a centre of
        // 3. The farther end is 4 away, so the extent is 8.01. Down from the top anchor k is
        // simply negative.
        const float k = std::floor(((lo + hi) / 2 - anchor) / step);
        *centre = anchor + (k + 0.5f) * step;
        *extent = 2 * std::max(*centre - lo, hi - *centre) + 0.01f;
    };
    Vec2 centre, extent;
    fit(x0, x1, ax, tile.x, &centre.x, &extent.x);
    fit(y0, y1, ay, tile.y, &centre.y, &extent.y);
    sr->offset = centre;
    sr->size = extent;
}
