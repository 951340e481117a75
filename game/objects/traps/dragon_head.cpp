/*
 * Alternates between resting and breathing on a single timer, and each switch resets that timer
 * and changes jets, pictures and animation together. Start has to come first: it gathers the
 * flame's jets and keeps their start speeds as the full-length baseline. While the head breathes,
 * Update casts along the flame for an obstacle, shortens the jets from that baseline and burns the
 * bodies found up to there.
 */
#include "objects/traps/dragon_head.h"

#include <cmath>

#include "core/animation_helper.h"
#include "engine/runtime.h"
#include "objects/traps/flame_jet.h"
#include "objects/traps/trap_helpers.h"

void DragonHead::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("particleFlame", particleFlame);
    a.Field("boxSize", boxSize);
    a.Field("timeStay", timeStay);
    a.Field("timeRest", timeRest);
    Traps::MaskField(a, "layerBlock", layerBlock);
    Traps::MaskField(a, "layerBlockCheck", layerBlockCheck);
    a.Field("fireAnim", fireAnim);
    a.Field("idleAnim", idleAnim);
    a.Field("anim", anim);
    a.Field("restPicture", restPicture);
    a.Field("firePicture", firePicture);
    a.Field("isRight", isRight);
}

std::vector<FlameJet*> DragonHead::Jets() const {
    std::vector<FlameJet*> out;
    for (const auto& jet : pars)
        if (FlameJet* j = jet.Get()) out.push_back(j);
    return out;
}

void DragonHead::Face(engine::GameObject* part) const {
    if (!part) return;
    engine::Transform& t = part->GetTransform();
    engine::Vec3 s = t.LocalScale(), p = t.LocalPosition();
    // Taking the absolute value first makes this repeatable: a part already mirrored is not
    // flipped back by a second call.
    s.x = std::fabs(s.x) * Side();
    p.x = std::fabs(p.x) * Side();
    t.SetLocalScale(s);
    t.SetLocalPosition(p);
}

void DragonHead::Start() {
    pars.clear();
    curve.clear();
    if (engine::GameObject* flame = particleFlame.Get())
        for (FlameJet* jet : flame->GetComponentsInChildren<FlameJet>(true)) {
            pars.emplace_back(jet);
            curve.push_back({jet->StartSpeedMin(), jet->StartSpeedMax()});
        }
    Face(particleFlame.Get());
    Face(restPicture.Get());
    Face(firePicture.Get());
    PlayFlame(false);
}

engine::Vec2 DragonHead::FlameOrigin() const {
    const engine::Vec2 head = GetTransform().Position().XY();
    // The origin lies just ahead of the head on the side it faces: 0.2 units out with the default
    // box width of 0.1.
    return {head.x + Side() * (0.1f + boxSize.x), head.y};
}

void DragonHead::Update() {
    // Checked before the timer, so the flame still burns in the frame that ends it.
    if (isActive) CheckFlame();
    if (isActive && timer > timeStay) {
        PlayFlame(false);
        isActive = false;
        timer = 0;
        if (engine::SkeletonAnimation* a = anim.Get())
            Helper::AnimationHelper::PlayAnimation(a->State(), 0, idleAnim, true);
    } else if (!isActive && timer > timeRest) {
        PlayFlame(true);
        isActive = true;
        timer = 0;
        if (engine::SkeletonAnimation* a = anim.Get())
            Helper::AnimationHelper::PlayAnimation(a->State(), 0, fireAnim, true);
    }
    timer += GetGameObject().GetRuntime().GetTime().deltaTime;
}

void DragonHead::PlayFlame(bool on) {
    for (FlameJet* jet : Jets()) on ? jet->Play() : jet->Stop();
    if (engine::GameObject* g = restPicture.Get()) g->SetActive(!on);
    if (engine::GameObject* g = firePicture.Get()) g->SetActive(on);
}

void DragonHead::CheckFlame() {
    engine::PhysicsWorld* world = engine::Physics2D::World();
    if (!world) return;
    const engine::Vec2 origin = FlameOrigin(), direction = FlameDirection();
    // The probe is a tenth of the flame's box, so only what crosses the middle of the flame cuts
    // it short.
    const engine::RaycastHit2D stop =
        world->BoxCast(origin, boxSize * 0.1f, 0, direction, MaxSize, layerBlock);
    reach = stop ? stop.distance : MaxSize;
    // The flame's speed, and with it its length, shrinks to stop at the obstacle.
    const std::vector<FlameJet*> jets = Jets();
    // Scaling starts from the stored speeds, not the current ones, so repeated checks do not
    // compound. An obstacle at 1.75 of 3.5 turns speeds 5 and 7 into 2.5 and 3.5.
    for (size_t i = 0; i < jets.size() && i < curve.size(); ++i)
        jets[i]->SetStartSpeed(curve[i].x * reach / MaxSize, curve[i].y * reach / MaxSize);
    // The cast moves the box's centre, so half its width comes off to end the front edge at the
    // obstacle: reach 2 and width 0.1 give 1.95.
    result = world->BoxCastAll(origin, boxSize, 0, direction, reach - boxSize.x * 0.5f, layerBlockCheck);
    for (const engine::RaycastHit2D& hit : result) {
        if (!hit.rigidbody || hit.rigidbody->CompareTag("Coin")) continue;
        if (IBurn* burn = FindContact<IBurn>(hit.rigidbody->GetGameObject())) burn->OnBurn();
    }
}
