/*
 * Faces its arrows and pictures at Start, may begin a patrol, then looks for targets in two casts:
 * SightReach measures how far the view is open, and Update sweeps that length for targets. The
 * first find triggers Fire, which launches the arrows and ends the patrol. The wasFire flag ties
 * these together: once set, Update stops looking and no further patrol leg begins.
 */
#include "objects/traps/arrow_trap.h"

#include <cmath>
#include <limits>

#include "engine/runtime.h"
#include "objects/traps/arrow_in_trap.h"
#include "objects/traps/trap_helpers.h"

namespace {
// A patrol shorter than this is no patrol: the smallest positive float.
constexpr float kNoPatrol = std::numeric_limits<float>::denorm_min();
}  // namespace

void ArrowTrap::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("arrows", arrows);
    a.Field("boxSize", boxSize);
    a.Field("firePer", firePer);
    Traps::MaskField(a, "layerBlock", layerBlock);
    Traps::MaskField(a, "layerFindTarget", layerFindTarget);
    a.Field("sprRenders", sprRenders);
    a.Field("isRight", isRight);
    a.Field("distanceMove", distanceMove);
    a.Field("speedMove", speedMove);
    a.Field("speedArrow", speedArrow);
    a.Field("distanceCheck", distanceCheck);
}

bool ArrowTrap::IsLandscape() const {
    float z = GetTransform().LocalEulerAngles().z;
    z = std::fmod(z, 360.0f);
    // A turn of -270 becomes 90 here and counts as upright; the one-degree margin absorbs
    // rounding.
    if (z < 0) z += 360;
    return z >= 89 && z <= 91;
}

void ArrowTrap::Start() {
    const float side = Side();
    for (auto& arrow : arrows)
        if (engine::GameObject* g = arrow.Get()) {
            engine::Transform& t = g->GetTransform();
            engine::Vec3 s = t.LocalScale(), p = t.LocalPosition();
            s.x = side;
            // Loaded in the barrel on the side it will leave by.
            p.x = std::fabs(p.x) * side;
            t.SetLocalScale(s);
            t.SetLocalPosition(p);
        }
    // The trap's own pictures face the way it shoots.
    for (auto& picture : sprRenders)
        if (engine::GameObject* g = picture.Get()) {
            engine::Vec3 s = g->GetTransform().LocalScale();
            s.x = std::fabs(s.x) * side;
            g->GetTransform().SetLocalScale(s);
        }
    if (std::fabs(distanceMove) > kNoPatrol) Patrol(distanceMove);
}

void ArrowTrap::Patrol(float distance) {
    engine::GameObject& self = GetGameObject();
    // Each leg is measured from where the last one ended: a distance of 3 from height 2 goes to 5,
    // then -3 returns to 2.
    const engine::Vec3 to = GetTransform().Position() + engine::Vec3{0, distance, 0};
    patrol = self.GetRuntime()
                 .GetTweens()
                 .Move(self, to, speedMove)
                 .SetSpeedBased()
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([this, distance] {
                     if (!wasFire) Patrol(-distance);
                 });
}

engine::Vec2 ArrowTrap::SightOrigin() const {
    return GetTransform().Position().XY() + distanceCheck;
}

engine::Vec2 ArrowTrap::SightDirection() const {
    return IsLandscape() ? engine::Vec2{0, Side()} : engine::Vec2{Side(), 0};
}

float ArrowTrap::SightReach() const {
    engine::PhysicsWorld* world = engine::Physics2D::World();
    if (!world) return SightLength;
    // The probe is a tenth of the sight box, so surfaces that only the full box would graze do not
    // shorten the view.
    const engine::RaycastHit2D wall =
        world->BoxCast(SightOrigin(), boxSize * 0.1f, 0, SightDirection(), SightLength, layerBlock);
    return wall ? wall.distance : SightLength;
}

void ArrowTrap::Update() {
    if (wasFire) return;
    const float now = static_cast<float>(GetGameObject().GetRuntime().GetTime().time);
    // The last firing time starts at 0, so with firePer at 0.3 nothing is loosed until game time
    // passes 0.3.
    if (now - lastTimeFire <= firePer) return;
    engine::PhysicsWorld* world = engine::Physics2D::World();
    if (!world) return;
    // The cast moves the box's centre, so half its width comes off: in level sight, with a reach
    // of 4 and a width of 0.1, the centre stops at 3.95 and the front edge at 4.
    result = world->BoxCastAll(SightOrigin(), boxSize, 0, SightDirection(), SightReach() - boxSize.x * 0.5f,
                               layerFindTarget);
    if (result.empty()) return;
    lastTimeFire = now;
    Fire();
}

void ArrowTrap::Fire() {
    wasFire = true;
    const float side = Side();
    // The trap's own x axis turns with it, so on a trap turned 90 degrees this already points
    // along world y.
    const engine::Vec2 direction = GetTransform().Right().XY() * side;
    const bool landscape = IsLandscape();
    for (auto& arrow : arrows) {
        engine::GameObject* g = arrow.Get();
        if (!g) continue;
        engine::Vec3 p = g->GetTransform().LocalPosition();
        p.x = std::fabs(p.x) * side;
        g->GetTransform().SetLocalPosition(p);
        if (ArrowInTrap* loaded = g->GetComponent<ArrowInTrap>()) {
            // Speed goes first, because Initialise turns it into velocity at once.
            loaded->SetSpeed(speedArrow);
            loaded->Initialise(direction, landscape);
        }
    }
    patrol.Kill();
}
