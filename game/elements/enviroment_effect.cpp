/*
 * Keeps one environment object that answers game events and follows the finger. Instance finds it
 * or copies it from its template; Start then subscribes to the end of a game and the start of a
 * level, and OnDestroy undoes that. A win plays the burst and the applause, and a new block of
 * levels swaps the backdrop. Update only moves the trail object, whose FingerTrail records the
 * positions later in the frame.
 */
#include "elements/enviroment_effect.h"

#include <cmath>

#include "core/event_dispatcher.h"
#include "elements/element_effect.h"
#include "elements/finger_trail.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "services/sound_manager.h"

// Tries the known instance, then one already in the scene, then a fresh copy of the template.
// Returns nullptr when no game is running or the template cannot be loaded or copied, so callers
// must check.
EnviromentEffect* EnviromentEffect::Instance() {
    if (EnviromentEffect* current = CurrentInstance()) return current;
    engine::Runtime* runtime = GameState::Run();
    if (!runtime) return nullptr;
    if (auto* found = runtime->FindObjectOfType<EnviromentEffect>()) {
        SetInstance(found);
        return found;
    }
    engine::GameObject* stored = runtime->Templates().TryLoad(PrefabPath);
    engine::GameObject* copy = stored ? runtime->Instantiate(*stored) : nullptr;
    if (!copy) {
        Logs::LogErrorFormat("[EnviromentEffect] Wrong resources path: {0}!", PrefabPath);
        return nullptr;
    }
    // Checked again because the instance may have been set while the copy was being made.
    if (!CurrentInstance())
        if (auto* made = copy->GetComponentInChildren<EnviromentEffect>(true)) SetInstance(made);
    return CurrentInstance();
}

void EnviromentEffect::Fields(engine::Archive& a) {
    a.Field("trail", trail);
    a.Field("win", win);
    a.Field("fog", fog);
    a.Field("windy", windy);
    a.Field("frozen", frozen);
    a.Field("backgrounds", backgrounds);
    a.Field("currentBackground", currentBackground);
    a.Field("oldLevel", oldLevel);
}

void EnviromentEffect::Start() {
    // Keeps a second call from adding the listeners twice.
    if (listening) return;
    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::EndGame>(this, &EnviromentEffect::OnEndGame);
    events->AddListener<EventKey::StartNewLevel>(this, &EnviromentEffect::OnStartNewLevel);
    listening = true;
}

void EnviromentEffect::OnDestroy() {
    // The dispatcher may be gone before this object at shutdown, so it is asked for only while it
    // exists.
    if (listening && Morvo::EventDispatcher::Exists()) {
        auto* events = Morvo::EventDispatcher::Instance();
        events->RemoveListener<EventKey::EndGame>(this, &EnviromentEffect::OnEndGame);
        events->RemoveListener<EventKey::StartNewLevel>(this, &EnviromentEffect::OnStartNewLevel);
    }
    listening = false;
    SingletonMono<EnviromentEffect>::OnDestroy();
}

void EnviromentEffect::OnEndGame(const EventKey::EndGame& result) {
    if (!result.isWin) return;
    if (ElementEffect* burst = win.Get()) {
        burst->GetGameObject().SetActive(true);
        // Switching on plays a part only if it was off; Play restarts those still on from an
        // earlier win.
        for (ElementEffect* part : burst->GetGameObject().GetComponentsInChildren<ElementEffect>())
            part->Play();
    } else {
        Logs::Log("Missing particle");
    }
    if (auto* sound = SoundManager::Instance())
        sound->PlayAudioClip(AudioClipDefine::ClapWin, PlaySoundType::Override);
}

void EnviromentEffect::OnStartNewLevel(const EventKey::StartNewLevel& level) {
    // Rounds down rather than towards zero: levels 0 to 4 are block 0 and 5 to 9 block 1, while
    // the initial oldLevel of -1 is block -1, so the first level already picks a backdrop.
    const auto block = [](int l) { return int(std::floor(double(l) / LevelsPerBackground)); };
    if (block(oldLevel) == block(level.Level)) {
        oldLevel = level.Level;
        return;
    }
    oldLevel = level.Level;
    const int n = int(backgrounds.size());
    if (n < 2) return;
    if (currentBackground >= 0 && currentBackground < n)
        if (engine::GameObject* shown = backgrounds[size_t(currentBackground)].Get()) shown->SetActive(false);
    // Any other one, each as likely.
    const bool haveShown = currentBackground >= 0 && currentBackground < n;
    int next = GetGameObject().GetRuntime().Rng().Range(0, haveShown ? n - 1 : n);
    // Drawing from one fewer and stepping over the current one keeps the odds equal: with four
    // backdrops and 1 shown, draws 0, 1, 2 become 0, 2, 3.
    if (haveShown && next >= currentBackground) ++next;
    currentBackground = next;
    if (engine::GameObject* shown = backgrounds[size_t(currentBackground)].Get()) shown->SetActive(true);
}

void EnviromentEffect::Update() {
    engine::GameObject* t = trail.Get();
    if (!t) return;
    const engine::Input& input = GetGameObject().GetRuntime().GetInput();
    // Without this a stroke would join the last release point to the new press.
    if (input.GetMouseButtonDown())
        if (auto* look = t->GetComponent<FingerTrail>()) look->Clear();
    if (input.GetMouseButton()) {
        const engine::Vec2 at = input.MouseWorldPosition();
        t->GetTransform().SetPosition({at.x, at.y, 0});
    }
}
