#pragma once
// One marker of the progress bar over the current group of five levels: the level's goal icon,
// a done mark, a current mark, and a fill that ticks when the level has just been won.
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

class IngameProcess : public engine::Component {
    ENGINE_COMPONENT(IngameProcess)
public:
    static constexpr float FillSeconds = 1.0f;
    static constexpr float TickSeconds = 1.0f;

    void Fields(engine::Archive& a) override;

    void SetTarget(const std::string& picture) { img = picture; }
    void SetFinish(bool value);
    void SetCurrent(bool value);
    void RunProcess();

    const std::string& Img() const { return img; }
    // Fill amount (0 to 1) of the two filled pictures.
    float ProcessFill() const { return processFill; }
    float CircleFill() const { return circleFill; }

private:
    std::string img;
    float processFill = 1;
    float circleFill = 1;
    engine::Ref<engine::GameObject> finishLevel;
    engine::Ref<engine::GameObject> currentLevel;
    engine::Ref<engine::GameObject> Tick;
};
