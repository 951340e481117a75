#pragma once
// The base of every liquid particle: a scene object the liquid's spawner made, switched on and
// off through Active. It has no per-frame behaviour of its own; the particle solver moves it and
// its kind reacts to what it touches.
#include <vector>

#include "engine/collider2d.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/sprite_renderer.h"
#include "objects/object_in_game.h"

class ElementFill;
class FingerTrail;

class MetaballParticleClass : public ObjectInGame {
    ENGINE_COMPONENT(MetaballParticleClass)
public:
    void Fields(engine::Archive& a) override;

    bool Active() const { return _active; }
    // Switches MObject (the particle's look, usually the particle itself) with it; switching off
    // counts the particle out of its spawner and stops it.
    void SetActive(bool value);

    engine::ParticleBody2D* Body() const { return rb; }
    bool IsDead() const { return Dead; }

    engine::Ref<engine::GameObject> MObject;
    engine::Ref<ElementFill> SpawnerParent;

    // The liquid package's own settings, kept with the level but not used in play.
    float LifeTime = 0;
    bool witinTarget = false;
    engine::Vec2 Editor_Velocity;
    float Velocity_Limiter_X = 0, Velocity_Limiter_Y = 0;
    bool ScaleDown = false;
    float endSize = 0;
    engine::Color BlendingColor = engine::Color::White();
    float glowSP = 0;
    float deltaSimul = 0, fixedDeltaSimul = 0;
    engine::Vec3 pos_aux;
    float deltaScale = 0;
    engine::Vec3 initScale, tmpScale;
    int framesCount = 0;

protected:
    void Awake() override;
    void Start() override;

    // The body, collider and picture of the particle's own object.
    void TakeParts();

    bool _active = true;
    float delta = 0;
    engine::ParticleBody2D* rb = nullptr;
    engine::ParticleCollider2D* cc = nullptr;
    FingerTrail* tr = nullptr;
    engine::SpriteRenderer* sr = nullptr;
    std::vector<engine::Collider2D*> Contacts;
    double wakeUpTime = 0;
    bool Dead = false;
    bool ScaleDownIsPerforming = false;
};
