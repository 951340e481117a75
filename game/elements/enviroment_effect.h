#pragma once
// The environment around every level, kept across scenes: the burst and the applause of a win,
// the trail the player's finger leaves, and the backdrop, which changes every five levels.
// Copied from Prefabs/Elements/EnviromentEffect when nothing in the scene has one.
#include <vector>

#include "core/event_key.h"
#include "core/singleton_mono.h"
#include "engine/object.h"

class ElementEffect;

class EnviromentEffect : public SingletonMono<EnviromentEffect> {
    ENGINE_COMPONENT(EnviromentEffect)
public:
    static constexpr const char* PrefabPath = "Prefabs/Elements/EnviromentEffect";
    static constexpr int LevelsPerBackground = 5;

    static EnviromentEffect* Instance();

    void Fields(engine::Archive& a) override;

    int CurrentBackground() const { return currentBackground; }
    int OldLevel() const { return oldLevel; }

    engine::Ref<engine::GameObject> trail;
    engine::Ref<ElementEffect> win;
    engine::Ref<ElementEffect> fog, windy, frozen;  // kept with the scene, not used
    std::vector<engine::Ref<engine::GameObject>> backgrounds;

protected:
    bool KeptAcrossScenes() const override { return true; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEndGame(const EventKey::EndGame& result);
    void OnStartNewLevel(const EventKey::StartNewLevel& level);

    int currentBackground = 0;
    int oldLevel = -1;
    bool listening = false;
};
