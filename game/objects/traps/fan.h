#pragma once
// A fan the player switches on and off with a tap. Running, it draws the poison gas around it
// in and swallows what comes close; once it has swallowed enough it clears the rest of the gas in
// reach a little later. Its blades are no place for the hero.
#include "engine/layers.h"
#include "engine/scheduler.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"
#include "objects/object_in_game.h"

class Fan : public ObjectInGame {
    ENGINE_COMPONENT(Fan)
public:
    // Seconds from reaching the count to clearing the gas left in reach.
    static constexpr float CleanUpSeconds = 3;

    void Fields(engine::Archive& a) override;

    void EnableCollision2D() override;
    void DisableCollision2D() override;

    // What a tap does.
    void Toggle();
    bool IsActive() const { return isActive; }
    int CountGas() const { return countGas; }
    float CurrentSpeed() const { return currentSpeed; }
    bool CleaningUp() const { return bool(countDownFan); }
    float Radius() const { return radius; }

protected:
    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent& ev) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void SwitchOn();
    void SwitchOff();
    engine::Routine ActiveFan(float pause);
    void Suck();
    void CleanUp();
    void SpinTo(float from, float to);

    bool isActive = false;
    float speedRotate = 180;
    float timeToMax = 1;
    engine::LayerMask layerGas;
    engine::LayerMask layerBlock;
    engine::Ref<engine::SpriteRenderer> propeller;
    // The swirl drawn round a running fan, as strong as the fan runs fast.
    engine::Ref<engine::SpriteRenderer> wind;
    float radius = 4;
    float force = 1;
    int numberStartCount = 5;
    int countGas = 0;
    engine::CallHandle activeFan;
    engine::CallHandle countDownFan;
    engine::Tween rotateFan;
    float currentSpeed = 0;
};
