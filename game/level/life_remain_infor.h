#pragma once
// The heart row with the countdown to the next heart.
#include <string>

#include "engine/component.h"
#include "engine/serialize.h"
#include "level/heart_slots.h"

class LifeRemainInfor : public engine::Component {
    ENGINE_COMPONENT(LifeRemainInfor)
public:
    void Fields(engine::Archive& a) override;

    void UpdateUI();
    void OnTick(float time);
    void OnCountdownComplete();

    const HeartSlots& Slots() const { return slots; }
    int LiveCount() const { return liveCount; }
    // Empty while the hearts are full or the row has no countdown line.
    const std::string& TimeRemainText() const { return timeRemainText; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    HeartSlots slots;
    // A row laid out without a countdown line ignores ticks.
    bool hasTimeRemainText = true;
    std::string timeRemainText;
    int liveCount = 0;
    bool attached = false;
};
