#include "level/field_limits.h"

#include "elements/element_fill.h"
#include "engine/field_limits.h"

// Generous for any level a designer would draw (the screen is 9 × 16 units), tight enough that
// nothing a file says can overflow the solver, stall a frame in a drawing loop or make thousands
// of bodies.
void SetGameFieldLimits(engine::FieldLimits& limits) {
    constexpr double kSize = 100, kPlace = 1e4, kSeconds = 3600, kSpeed = 1000, kAngle = 3600;

    limits.Set("PullBar", "status", {0, 2});
    limits.Set("PullBar", "sizeBar", {0, kSize});
    limits.Set("SliderBar", "status", {0, 1});
    limits.Set("SliderBar", "statusActive", {0, 1});
    limits.Set("SliderBar", "offset", {-kPlace, kPlace});
    limits.Set("SliderBar", "sizeSlider", {0, kSize});
    limits.Set("SliderBar", "angleSubBar", {-kAngle, kAngle});
    limits.Set("SliderBar", "speedMove", {0, kSpeed});
    limits.Set("SliderBar", "timeMove", {0, kSeconds});
    // One moving bar, with its body, per entry.
    limits.Set("SliderBar", "anglePerBar", {-kAngle, kAngle, 16});
    limits.Set("SliderBar", "sizeBar", {0, kSize, 16});
    limits.Set("SliderBar", "pointMove", {0, 0, 16});

    limits.Set("Door", "speedClose", {0, kSpeed});
    limits.Set("Door", "sizeDoor", {0, kSize});
    limits.Set("Portal", "timeScaleIn", {0, 60});
    limits.Set("Portal", "timeScaleOut", {0, 60});
    limits.Set("Portal", "timeWait", {0, kSeconds});
    limits.Set("TeleportMove", "endPosition", {-kPlace, kPlace});
    limits.Set("TeleportMove", "duration", {0, kSeconds});

    // Made of pieces drawn or spawned one by one.
    limits.Set("ImpactSpark", "duration", {0, 60});
    limits.Set("ImpactSpark", "radius", {0, kSize});
    limits.Set("CoinPile", "size", {0, kSize});
    limits.Set("CoinPile", "number", {0, 1000});
    limits.Set("CoinPile", "sprites", {0, 0, 1000});
    limits.Set("Rope", "lineWidth", {0, 10});
    limits.Set("WoodFlame", "size", {0, kSize});
    limits.Set("WoodFlame", "seconds", {0, kSeconds});

    limits.Set("LevelShape", "size", {0, kPlace});

    // A fill is a lattice walked point by point: its spacing and shape bound the walk, its count
    // the particles the solver must carry.
    limits.Set("ElementFill", "size", {0, kSize});
    limits.Set("ElementFill", "points", {-kSize, kSize, 64});
    limits.Set("ElementFill", "spacing", {0, 10});
    limits.Set("ElementFill", "count", {0, ElementFill::MaxParticles});
    limits.Set("LevelShape", "offset", {-kPlace, kPlace});
}
