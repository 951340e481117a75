#pragma once
// How the stone pieces of a level meet, so walls, floors and ledges read as one built room with
// no seams. Pieces are drawn in ranks (ledges and platforms, then walls, then floors and
// ceilings); a piece that ends flush against one of a higher rank runs on a little underneath it,
// so no rounded corner leaves a notch, and a wall standing on a floor or hanging from a ceiling
// gets a fillet in each inside corner.
//
// Only upright pieces take part: a slanted ramp is drawn as it is.
#include <vector>

#include "engine/math.h"

enum class SceneryKind { Wall, Ledge, Floor, Ceiling, Platform, Backdrop };

struct SceneryPiece {
    SceneryKind kind = SceneryKind::Wall;
    engine::Rect box;     // world units: lower-left corner and size
    bool upright = true;  // not turned; turned pieces neither join nor are joined
};

struct SceneryCorner {
    engine::Vec2 at;     // where the wall's face meets the floor's top or the ceiling's underside
    bool flipX = false;  // the wall is to the right of the corner
    bool flipY = false;  // a ceiling: the corner opens downward
};

struct SceneryJoin {
    // How far the drawn piece runs on past its box on each side, under its neighbour.
    float left = 0, bottom = 0, right = 0, top = 0;
    std::vector<SceneryCorner> corners;  // fillets this piece (a wall) draws
};

// The drawing rank: higher ranks are drawn over lower ones. The backdrop has none (-1).
int SceneryRank(SceneryKind kind);

// One join per piece, in the same order.
std::vector<SceneryJoin> JoinScenery(const std::vector<SceneryPiece>& pieces);

inline constexpr float kSceneryRunUnder = 0.1f;    // how far a piece runs on under its neighbour
inline constexpr float kSceneryCornerSize = 0.4f;  // the fillet's picture, each way
