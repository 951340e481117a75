/*
 * Spins its object by chaining relative half turns on the real-time clock, each finished tween
 * starting the next while the component stays active.
 */
#include "ui/rotate.h"

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/tween.h"

void Rotate::OnEnable() {
    Turn();
}

void Rotate::OnDisable() {
    GetGameObject().GetRuntime().GetTweens().Kill(&GetGameObject());
}

void Rotate::Turn() {
    engine::Ref<Rotate> self(this);
    // Relative half turns, one after another: the angle never has to wrap.
    GetGameObject()
        .GetRuntime()
        .GetTweens()
        .RotateLocal(GetGameObject(), {0, 0, 180}, HalfTurnSeconds)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete([self] {
            // The component may be gone when the tween completes, so the reference is tested
            // first.
            if (self && self->IsActiveAndEnabled()) self->Turn();
        });
}
