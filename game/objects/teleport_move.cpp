/*
 * Builds one endless sequence at Start: a straight leg to endPosition, then one back, each lasting
 * duration, so a round trip with duration 1 takes 2.
 */
#include "objects/teleport_move.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

void TeleportMove::Fields(engine::Archive& a) {
    a.Field("isActiceMove", isActiceMove);
    a.Field("isRight", isRight);
    a.Field("endPosition", endPosition);
    a.Field("duration", duration);
}

void TeleportMove::Start() {
    // Read before the early return, so StartPosition also holds for an end that stays still.
    startPosition = GetTransform().Position().XY();
    if (!isActiceMove) return;
    engine::GameObject& g = GetGameObject();
    engine::Tweens& tweens = g.GetRuntime().GetTweens();
    motion = tweens.Sequence()
                 .Append(tweens.Move(g, engine::Vec3{endPosition.x, endPosition.y, 0}, duration)
                             .SetEase(engine::Ease::Linear))
                 .Append(tweens.Move(g, engine::Vec3{startPosition.x, startPosition.y, 0}, duration)
                             .SetEase(engine::Ease::Linear))
                 .SetLoops(-1)
                 .SetTarget(&g);
}

void TeleportMove::OnDestroy() {
    // The loop never finishes by itself, so it is stopped when its component goes.
    motion.Kill();
}
