#pragma once
// The first scene: the game's title fades in, then the transition covers the screen and the game
// scene loads behind it.
#include "engine/component.h"
#include "engine/serialize.h"

class LogoScene : public engine::Component {
    ENGINE_COMPONENT(LogoScene)
public:
    static constexpr float StartAlpha = 10.0f / 255.0f;
    static constexpr float ExitDelay = 0.2f;

    void Fields(engine::Archive& a) override {
        a.Field("duration", duration);
        a.Field("nextSceneIndex", nextSceneIndex);
    }

    float Duration() const { return duration; }
    int NextSceneIndex() const { return nextSceneIndex; }

protected:
    void Awake() override;
    void Start() override;

private:
    float duration = 2;
    int nextSceneIndex = 1;
};
