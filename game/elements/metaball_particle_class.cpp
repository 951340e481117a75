/*
 * Gives liquid particles their shared on and off switch and finds the components they work with.
 * Awake and Start look the parts up on the particle's own object, and Start also nudges its
 * position. SetActive is where a particle joins or leaves play: it keeps the look, the trail, the
 * body's speed and the spawner's count in step with _active.
 */
#include "elements/metaball_particle_class.h"

#include "elements/element_fill.h"
#include "elements/finger_trail.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/time.h"

void MetaballParticleClass::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("MObject", MObject);
    a.Field("SpawnerParent", SpawnerParent);
    a.Field("LifeTime", LifeTime);
    a.Field("witinTarget", witinTarget);
    a.Field("Editor_Velocity", Editor_Velocity);
    a.Field("Velocity_Limiter_X", Velocity_Limiter_X);
    a.Field("Velocity_Limiter_Y", Velocity_Limiter_Y);
    a.Field("ScaleDown", ScaleDown);
    a.Field("endSize", endSize);
    a.Field("BlendingColor", BlendingColor);
    a.Field("glowSP", glowSP);
    a.Field("deltaSimul", deltaSimul);
    a.Field("fixedDeltaSimul", fixedDeltaSimul);
    a.Field("pos_aux", pos_aux);
    a.Field("deltaScale", deltaScale);
    a.Field("initScale", initScale);
    a.Field("tmpScale", tmpScale);
    a.Field("framesCount", framesCount);
}

void MetaballParticleClass::TakeParts() {
    engine::GameObject& go = GetGameObject();
    // Any of these may be absent, so rb and tr are checked before use.
    rb = go.GetComponent<engine::ParticleBody2D>();
    cc = go.GetComponent<engine::ParticleCollider2D>();
    tr = go.GetComponent<FingerTrail>();
    sr = go.GetComponent<engine::SpriteRenderer>();
}

void MetaballParticleClass::Awake() {
    TakeParts();
}

void MetaballParticleClass::Start() {
    TakeParts();
    Contacts.assign(4, nullptr);
    // No two particles of a pool start in step.
    engine::Runtime& rt = GetGameObject().GetRuntime();
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.LocalPosition();
    // Up to 0.1 either way in the parent's units, which also breaks up the regular lattice an
    // ElementFill lays out.
    p.x += rt.Rng().Range(-0.1f, 0.1f);
    p.y += rt.Rng().Range(-0.1f, 0.1f);
    t.SetLocalPosition(p);
}

void MetaballParticleClass::SetActive(bool value) {
    // Set first, so anything that runs while the look is switched already sees the new state.
    _active = value;
    if (engine::GameObject* look = MObject.Get()) look->SetActive(value);
    // A reused particle would otherwise draw a stroke from its old place to the new one.
    if (tr) tr->Clear();
    if (!value) {
        // Each call with false counts out one particle, so call it once per switching off.
        if (ElementFill* spawner = SpawnerParent.Get()) spawner->ParticleOff();
        // The speed is dropped so that it is not carried into the next use.
        if (rb) rb->SetVelocity({0, 0});
        delta = 0;
    } else {
        delta = 0;
        wakeUpTime = GetGameObject().GetRuntime().GetTime().time;
    }
    ScaleDownIsPerforming = false;
}
