/*
 * Fades a full-screen image in, runs one callback while the screen is covered, fades it out and
 * runs a second one. StartTransition begins the fade in, whose completion calls Exit for the way
 * back. transitionRunning spans both fades and turns away a second start until the last step of
 * Exit clears it. The fades outlive the call that began them, so their completions hold a Ref to
 * the Transition and test it before using the object.
 */
#include "ui/transition.h"

#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

void Transition::Fields(engine::Archive& a) {
    a.Field("maskColor", maskColor);
    a.Field("fadeDuration", fadeDuration);
    a.Field("background", background);
}

void Transition::OnAwake() {
    // An image assigned through the fields keeps its own colour; maskColor goes only to one found
    // on this object.
    if (background) return;
    if (auto* image = GetGameObject().GetComponent<engine::ui::Image>()) {
        background = image;
        image->SetColor(maskColor);
        return;
    }
    Logs::LogError("Transition is Initialized but background image is NULL!");
}

void Transition::StartTransition(std::function<void()> transitionEnterCallback,
                                 std::function<void()> transitionExitCallback, float enterDelayTime,
                                 float exitDelayTime) {
    engine::ui::Image* image = background.Get();
    // A start refused here runs neither callback, so a caller must not count on them.
    if (transitionRunning || !image) return;
    GetGameObject().SetActive(true);
    // The image may sit on another object than the Transition, so it is activated separately.
    image->GetGameObject().SetActive(true);
    transitionRunning = true;

    engine::Ref<Transition> self(this);
    // With fadeDuration 0.3, an enter delay of 0.5 and an exit delay of 0.2, enter runs at about
    // 0.8 seconds, uncovering starts at 1.0 and exit runs at 1.3. The lambda is mutable so that
    // exit can be moved onward instead of copied.
    auto covered = [self, enter = std::move(transitionEnterCallback),
                    exit = std::move(transitionExitCallback), exitDelayTime]() mutable {
        if (!self) return;
        if (enter) enter();
        self->Exit(std::move(exit), exitDelayTime);
    };
    // Scene loads and the frame rate must not stretch the fade: it counts real time.
    image->SetAlpha(0);
    engine::ui::FadeTo(*image, 1, fadeDuration)
        .SetDelay(enterDelayTime)
        .SetEase(engine::Ease::InOutQuad)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete(std::move(covered));
}

void Transition::Exit(std::function<void()> exitCallback, float exitDelayTime) {
    engine::ui::Image* image = background.Get();
    if (!image) {
        transitionRunning = false;
        return;
    }
    engine::Ref<Transition> self(this);
    engine::ui::FadeTo(*image, 0, fadeDuration)
        .SetDelay(exitDelayTime)
        .SetEase(engine::Ease::InOutQuad)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete([self, exit = std::move(exitCallback)] {
            // The flag is still set while exit runs, so a transition started from inside that
            // callback is dropped.
            if (exit) exit();
            if (!self) return;
            self->transitionRunning = false;
            self->GetGameObject().SetActive(false);
        });
}

namespace MonoBehaviorExtension {
void DoTransition(std::function<void()> transitionEnterCallback, std::function<void()> transitionExitCallback,
                  float enterDelayTime, float exitDelayTime) {
    if (Transition* transition = Transition::Instance())
        transition->StartTransition(std::move(transitionEnterCallback), std::move(transitionExitCallback),
                                    enterDelayTime, exitDelayTime);
}
}  // namespace MonoBehaviorExtension
