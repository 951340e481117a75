#pragma once
// The heart row that gives way to an immunity clock while losses are free.
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"
#include "level/heart_slots.h"

class NormalLifeShower : public engine::Component {
    ENGINE_COMPONENT(NormalLifeShower)
public:
    void Fields(engine::Archive& a) override;

    void UpdateUI();
    void OnTick(float time);
    void OnCountdownComplete();

    const HeartSlots& Slots() const { return slots; }
    // "mm:ss" of the immunity left; empty once it has run out.
    const std::string& TextCountDown() const { return textCountDown; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    HeartSlots slots;
    engine::Ref<engine::GameObject> normal;  // the heart row; may be absent
    engine::Ref<engine::GameObject> immune;  // the immunity view; may be absent
    bool hasTextCountDown = true;
    std::string textCountDown;
    bool attached = false;
};
