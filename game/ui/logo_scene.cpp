/*
 * Fades the title picture in on real time, then loads the next scene from inside a transition.
 * Without a picture it waits just as long and loads the scene directly, so the game still gets
 * past this screen.
 */
#include "ui/logo_scene.h"

#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "ui/transition.h"

void LogoScene::Awake() {
    // The time scale belongs to the runtime, so a value set earlier would otherwise carry over.
    GetGameObject().GetRuntime().GetTime().timeScale = 1;
}

void LogoScene::Start() {
    engine::Runtime& runtime = GetGameObject().GetRuntime();
    // Copied so that the later callbacks need the runtime alone and not this component.
    const int next = nextSceneIndex;
    engine::ui::Image* image = GetGameObject().GetComponent<engine::ui::Image>();
    if (!image) {
        Logs::LogError("Add for me the image logo please :)");
        engine::Runtime* run = &runtime;
        runtime.GetScheduler().Delay(
            duration, [run, next] { run->LoadScene(next); }, engine::TimeKind::Real, this);
        return;
    }
    image->SetAlpha(StartAlpha);
    GetTransform().SetLocalScale(engine::Vec3::One());
    engine::Runtime* run = &runtime;
    engine::ui::FadeTo(*image, 1, duration).SetUpdate(engine::TimeKind::Real).OnComplete([run, next] {
        MonoBehaviorExtension::DoTransition([run, next] { run->LoadScene(next); }, {}, 0, ExitDelay);
    });
}
