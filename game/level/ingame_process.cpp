/*
 * Shows or hides a marker's done and current marks and plays its winning animation. RunProcess
 * empties both fills, raises them together to 1 in a second, then pops the tick up to full size in
 * another. The animation works on held references, checked at each use, because the objects may be
 * gone before it ends.
 */
#include "level/ingame_process.h"

#include "engine/runtime.h"
#include "engine/tween.h"

void IngameProcess::Fields(engine::Archive& a) {
    a.Field("img", img);
    a.Field("finishLevel", finishLevel);
    a.Field("currentLevel", currentLevel);
    a.Field("Tick", Tick);
}

void IngameProcess::SetFinish(bool value) {
    if (engine::GameObject* mark = finishLevel.Get()) mark->SetActive(value);
}

void IngameProcess::SetCurrent(bool value) {
    if (engine::GameObject* mark = currentLevel.Get()) mark->SetActive(value);
}

void IngameProcess::RunProcess() {
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
    if (engine::GameObject* tick = Tick.Get()) tick->GetTransform().SetLocalScale(engine::Vec3::Zero());
    // Emptied before the tween is made, since the tween's getter reads its value from processFill.
    processFill = circleFill = 0;
    engine::Ref<IngameProcess> self = this;
    engine::Ref<engine::GameObject> tick = Tick;
    tweens
        .Float([self] { return self ? self->processFill : 1.0f; },
               [self](float v) {
                   if (!self) return;
                   self->processFill = v;
                   self->circleFill = v;
               },
               1.0f, FillSeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([tick, &tweens] {
            if (engine::GameObject* mark = tick.Get())
                tweens.Scale(*mark, engine::Vec3::One(), TickSeconds).SetEase(engine::Ease::OutBack);
        });
}
