/*
 * Pulls gas towards the fan and switches off what comes close, while a tween drives the speed that
 * Update turns into blade and swirl motion. Switching on starts the spin-up and a routine that
 * calls Suck at intervals; switching off cancels that routine and any pending clean-up, then lets
 * the blades slow down. Gas comes from two sources, physics colliders and solver particles, and
 * both feed the same count. When the count reaches its mark, a delayed CleanUp removes the gas
 * still in range.
 */
#include "objects/traps/fan.h"

#include <cmath>

#include "core/logs.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "objects/traps/trap_helpers.h"

namespace {
// A particle of gas: something tagged "Gas", on the collider itself or on the body it rides.
engine::GameObject* GasParticle(engine::Collider2D& c) {
    // The object returned is the one that gets switched off, so a tag on the collider wins over
    // one on its body.
    if (c.CompareTag("Gas")) return &c.GetGameObject();
    if (engine::Rigidbody2D* body = c.AttachedRigidbody(); body && body->CompareTag("Gas"))
        return &body->GetGameObject();
    return nullptr;
}

// The body a push moves: the gas's own (its element's `rb2d`), else the one its collider rides.
engine::Rigidbody2D* GasBody(engine::GameObject& particle, engine::Collider2D& c) {
    if (auto* element = particle.GetComponent<ObjectInGame>())
        if (engine::Rigidbody2D* body = element->rb2d.Get()) return body;
    return c.AttachedRigidbody();
}

// Poured gas lives in the particle solver, which the world's overlap queries never see.
std::vector<engine::ParticleBody2D*> GasPuffs(engine::Runtime& rt, engine::Vec2 at, float radius,
                                              engine::LayerMask mask) {
    std::vector<engine::ParticleBody2D*> out;
    if (engine::ParticleWorld* particles = engine::ParticleWorld::Find(rt))
        for (engine::ParticleBody2D* puff : particles->OverlapCircle(at, radius)) {
            const engine::GameObject& g = puff->GetGameObject();
            // The solver's query takes only a point and a radius, so tag, layer and active state
            // are filtered here.
            if (g.CompareTag("Gas") && mask.Contains(g.Layer()) && g.ActiveInHierarchy()) out.push_back(puff);
        }
    return out;
}
}  // namespace

void Fan::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("isActive", isActive);
    a.Field("speedRotate", speedRotate);
    a.Field("timeToMax", timeToMax);
    Traps::MaskField(a, "layerGas", layerGas);
    Traps::MaskField(a, "layerBlock", layerBlock);
    a.Field("propeller", propeller);
    a.Field("wind", wind);
    a.Field("radius", radius);
    a.Field("force", force);
    a.Field("numberStartCount", numberStartCount);
}

void Fan::EnableCollision2D() {
    Logs::LogError("Fan.EnableCollision2D is not implemented");
}

void Fan::DisableCollision2D() {
    Logs::LogError("Fan.DisableCollision2D is not implemented");
}

void Fan::Start() {
    // In front of what lies behind it, so a tap on the fan reaches the fan.
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() - t.Forward() * 2);
    // A fan the level leaves running runs from the start.
    if (isActive) SwitchOn();
}

void Fan::Update() {
    const float dt = GetGameObject().GetRuntime().GetTime().deltaTime;
    if (engine::SpriteRenderer* blades = propeller.Get()) {
        engine::Transform& t = blades->GetTransform();
        engine::Vec3 e = t.LocalEulerAngles();
        // The remainder keeps the angle from growing without bound while the fan runs.
        e.z = std::fmod(e.z + currentSpeed * dt, 360.0f);
        t.SetLocalEulerAngles(e);
    }
    if (engine::SpriteRenderer* swirl = wind.Get()) {
        // At 90 of 180 degrees a second k is 0.5 and the swirl's alpha 0.4. The guard avoids
        // dividing by a zero speedRotate.
        const float k = speedRotate > 0 ? std::fabs(currentSpeed) / speedRotate : 0;
        swirl->color.a = 0.8f * k;
        engine::Transform& t = swirl->GetTransform();
        engine::Vec3 e = t.LocalEulerAngles();
        // The swirl turns against the blades at about a third of their speed.
        e.z = std::fmod(e.z - currentSpeed * 0.35f * dt, 360.0f);
        t.SetLocalEulerAngles(e);
    }
}

void Fan::OnPointerDown(const engine::PointerEvent&) {
    Toggle();
}

void Fan::Toggle() {
    if (isActive)
        SwitchOff();
    else
        SwitchOn();
}

// Clearing the handles as well as cancelling matters, because CleaningUp reads countDownFan to
// tell whether a clean-up is pending.
void Fan::SwitchOff() {
    isActive = false;
    SpinTo(currentSpeed, 0);
    engine::Scheduler& scheduler = GetGameObject().GetRuntime().GetScheduler();
    scheduler.Cancel(activeFan);
    scheduler.Cancel(countDownFan);
    activeFan = {};
    countDownFan = {};
}

// There is no early return when isActive is already set, because Start calls this in exactly that
// state.
void Fan::SwitchOn() {
    isActive = true;
    rotateFan.Kill();
    engine::Runtime& rt = GetGameObject().GetRuntime();
    // An earlier routine must go first, or two of them would pull and count side by side.
    rt.GetScheduler().Cancel(activeFan);
    // The frame time is sampled once here and stays the pause between pulls until the fan is next
    // switched on.
    activeFan = rt.GetScheduler().Start(ActiveFan(rt.GetTime().deltaTime), this);
}

void Fan::SpinTo(float from, float to) {
    rotateFan.Kill();
    // Written before the tween is made, so that its getter reports the wanted starting speed.
    currentSpeed = from;
    rotateFan = GetGameObject().GetRuntime().GetTweens().Float(
        [this] { return currentSpeed; }, [this](float v) { currentSpeed = v; }, to, timeToMax);
    rotateFan.SetTarget(this);
}

// The loop has no exit of its own; cancelling activeFan is how SwitchOff ends it.
engine::Routine Fan::ActiveFan(float pause) {
    SpinTo(0, speedRotate);
    for (;;) {
        Suck();
        co_await engine::WaitSeconds(pause);
    }
}

void Fan::Suck() {
    engine::PhysicsWorld* world = engine::Physics2D::World();
    if (!world) return;
    const engine::Vec2 here = GetTransform().Position().XY();
    // Gas within twice the fan's horizontal scale is swallowed: 2 units at scale 1. The absolute
    // value keeps this positive for a mirrored fan.
    const float swallow = 2 * std::fabs(GetTransform().LocalScale().x);
    auto swallowOne = [this](engine::GameObject& particle) {
        particle.SetActive(false);
        // Testing for equality starts the countdown on the one particle that reaches the mark;
        // later ones raise the count without starting another.
        if (++countGas == numberStartCount)
            countDownFan = GetGameObject().GetRuntime().GetScheduler().Delay(
                CleanUpSeconds, [this] { CleanUp(); }, engine::TimeKind::Game, this);
    };
    for (engine::Collider2D* c : world->OverlapCircleAll(here, radius, layerGas)) {
        engine::GameObject* particle = GasParticle(*c);
        // A particle with several colliders can turn up more than once in this list. Once
        // swallowed it is inactive, and this test stops it being counted again.
        if (!particle || !particle->ActiveInHierarchy()) continue;
        engine::Rigidbody2D* body = GasBody(*particle, *c);
        // The vector points from the gas to the fan. Normalised below, it gives the same pull at
        // any distance; gas without a body can be swallowed but not pulled.
        const engine::Vec2 d = here - (body ? body->Position() : particle->GetTransform().Position().XY());
        if (d.Magnitude() < swallow) {
            swallowOne(*particle);
        } else if (body) {
            body->AddForce(d.Normalized() * force);
        }
    }
    for (engine::ParticleBody2D* puff : GasPuffs(GetGameObject().GetRuntime(), here, radius, layerGas)) {
        const engine::Vec2 d = here - puff->Position();
        if (d.Magnitude() < swallow) {
            swallowOne(puff->GetGameObject());
        } else {
            puff->AddForce(d.Normalized() * force);
        }
    }
}

void Fan::CleanUp() {
    // The countdown has run out, so CleaningUp must report false from here on, even if there is no
    // physics world.
    countDownFan = {};
    engine::PhysicsWorld* world = engine::Physics2D::World();
    if (!world) return;
    const engine::Vec2 here = GetTransform().Position().XY();
    // Both sources are searched afresh, so gas that has drifted out of range by now is left alone.
    for (engine::Collider2D* c : world->OverlapCircleAll(here, radius, layerGas))
        if (engine::GameObject* particle = GasParticle(*c)) particle->SetActive(false);
    for (engine::ParticleBody2D* puff : GasPuffs(GetGameObject().GetRuntime(), here, radius, layerGas))
        puff->GetGameObject().SetActive(false);
}

void Fan::OnTriggerEnter2D(engine::Collider2D& other) {
    // The flag drops as soon as the fan is switched off, so blades that are still slowing down do
    // no harm.
    if (!isActive) return;
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    if (!body || !body->CompareTag("Player")) return;
    if (IHit* hit = FindContact<IHit>(body->GetGameObject())) hit->OnHit();
}
