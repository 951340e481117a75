#include "level/scenery_joins.h"

#include <algorithm>

namespace {
// Level files place pieces to a few hundredths; closer than this counts as touching.
constexpr float kTouch = 0.02f;

float Left(const engine::Rect& r) {
    return r.x;
}
float Right(const engine::Rect& r) {
    return r.x + r.width;
}
float Bottom(const engine::Rect& r) {
    return r.y;
}
float Top(const engine::Rect& r) {
    return r.y + r.height;
}
// How much two ranges overlap; negative when they are apart.
float Overlap(float a0, float a1, float b0, float b1) {
    return std::min(a1, b1) - std::max(a0, b0);
}
bool Near(float a, float b) {
    return a >= b - kTouch && a <= b + kTouch;
}

// Fillets where wall w stands on floor f or hangs from ceiling f.
void AddCorners(const engine::Rect& w, const engine::Rect& f, bool ceiling, std::vector<SceneryCorner>& out) {
    const float face = ceiling ? Bottom(f) : Top(f);
    // The wall must reach the face and stand clear of it by a whole fillet on the open side.
    const bool reaches = ceiling ? Top(w) >= face - kTouch && Bottom(w) <= face - kSceneryCornerSize
                                 : Bottom(w) <= face + kTouch && Top(w) >= face + kSceneryCornerSize;
    if (!reaches) return;
    // The wall's right face opens onto the floor to its right, and its left face to its left.
    if (Right(w) + kSceneryCornerSize <= Right(f) + kTouch && Right(w) >= Left(f) - kTouch)
        out.push_back({{Right(w), face}, false, ceiling});
    if (Left(w) - kSceneryCornerSize >= Left(f) - kTouch && Left(w) <= Right(f) + kTouch)
        out.push_back({{Left(w), face}, true, ceiling});
}
}  // namespace

int SceneryRank(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Ledge:
        case SceneryKind::Platform:
            return 0;
        case SceneryKind::Wall:
            return 1;
        case SceneryKind::Floor:
        case SceneryKind::Ceiling:
            return 2;
        case SceneryKind::Backdrop:
            break;
    }
    return -1;
}

std::vector<SceneryJoin> JoinScenery(const std::vector<SceneryPiece>& pieces) {
    std::vector<SceneryJoin> joins(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SceneryPiece& s = pieces[i];
        const int rank = SceneryRank(s.kind);
        if (!s.upright || rank < 0) continue;
        SceneryJoin& j = joins[i];
        for (size_t k = 0; k < pieces.size(); ++k) {
            const SceneryPiece& t = pieces[k];
            if (k == i || !t.upright || SceneryRank(t.kind) <= rank) continue;
            const engine::Rect &a = s.box, &b = t.box;
            const float alongY = Overlap(Bottom(a), Top(a), Bottom(b), Top(b));
            const float alongX = Overlap(Left(a), Right(a), Left(b), Right(b));
            const float runX = std::min(kSceneryRunUnder, b.width),
                        runY = std::min(kSceneryRunUnder, b.height);
            if (alongY > kTouch) {
                if (Near(Left(b), Right(a))) j.right = std::max(j.right, runX);
                if (Near(Right(b), Left(a))) j.left = std::max(j.left, runX);
            }
            if (alongX > kTouch) {
                if (Near(Bottom(b), Top(a))) j.top = std::max(j.top, runY);
                if (Near(Top(b), Bottom(a))) j.bottom = std::max(j.bottom, runY);
            }
            if (s.kind == SceneryKind::Wall &&
                (t.kind == SceneryKind::Floor || t.kind == SceneryKind::Ceiling))
                AddCorners(a, b, t.kind == SceneryKind::Ceiling, j.corners);
        }
    }
    return joins;
}
