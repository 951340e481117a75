// Colliders: which body each rides on, and its shape as fixtures in that body's frame.
#include <algorithm>
#include <cmath>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "physics_internal.h"

namespace engine::physics_detail {

// Climbs from the collider's object towards the root, so the nearest body wins; null tells Attach
// to give the collider a static body of its own. The lookup can change the world: AddBody moves
// colliders below the new body onto it, so cs may already be attached when this returns.
BodyState* World::Resolve(ColliderState& cs) {
    for (GameObject* o = &cs.collider->GetGameObject(); o; o = o->Parent()) {
        if (auto it = liveBodies.find(o); it != liveBodies.end()) return Body(it->second);
        // A body enabled in this same activation whose OnEnable has not come yet.
        if (auto* rb = o->GetComponent<Rigidbody2D>();
            rb && !Body(rb->state) && !rb->leaving && rb->IsActiveAndEnabled()) {
            // AddBody calls Resolve again for those colliders, but it enters the object in
            // liveBodies first, so the nested walk stops at that entry.
            AddBody(*rb);
            if (BodyState* b = Body(rb->state)) return b;
        }
    }
    return nullptr;
}

// Moves a collider between bodies. The two early returns keep its fixtures, and so its contacts,
// when nothing changes: the target is the current body, or no body was found and the collider
// already rides its own.
void World::Attach(ColliderState& cs, BodyState* target) {
    BodyState* old = BodyOf(cs);
    if (old && old == target) return;
    if (!target && old && old->sole == cs.self) return;
    // Fixtures go first, because DestroyFixtures reaches them through the body that DestroyBody is
    // about to remove. A body made for this collider alone ends with it; a shared one is weighed
    // again without it.
    if (old) {
        DestroyFixtures(cs);
        std::erase(old->colliders, cs.self);
        if (old->sole == cs.self)
            DestroyBody(*old);
        else
            ApplyMass(*old);
    }
    if (!target) target = &MakeBody(cs.collider->GetGameObject(), nullptr, cs.self);
    // The link has to be set before BuildFixtures, which finds its owner through BodyOf and builds
    // nothing without one.
    cs.body = target->self;
    target->colliders.push_back(cs.self);
    BuildFixtures(cs);
    if (target->rigidbody) ApplyMass(*target);
}

void World::AddCollider(Collider2D& c) {
    if (Collider(c.state)) return;
    const ColliderHandle h = colliders.Make();
    ColliderState& cs = *Collider(h);
    cs.self = h;
    cs.collider = &c;
    cs.id = c.Id();
    cs.layer = c.GetGameObject().Layer();
    cs.sequence = ++sequence;
    // The state must be in place before Resolve runs: if that adds a body, AddBody finds colliders
    // by this handle and skips those without one.
    c.state = h;
    Watch(c.GetGameObject(), true);
    Attach(cs, Resolve(cs));
}

// Takes the collider out of the world and only then tells the others. Pairs are dropped while the
// body link still stands, since each exit notes the rigidbody of both sides.
void World::RemoveCollider(Collider2D& c) {
    ColliderState* cs = Collider(c.state);
    if (!cs) {
        c.state = {};
        return;
    }
    std::vector<Exit> exits;
    DropPairs(*cs, exits);
    if (BodyState* b = BodyOf(*cs)) {
        DestroyFixtures(*cs);
        std::erase(b->colliders, cs->self);
        if (b->sole == cs->self)
            DestroyBody(*b);
        else
            ApplyMass(*b);
    }
    Watch(c.GetGameObject(), false);
    c.state = {};
    colliders.Drop(cs->self);
    // Handlers run game code, so they are called last, once no state of this collider is left; the
    // exits carry what they need, and cs must not be used any more.
    SendExits(exits);
}

// Replaces the fixtures in place. When the kind stays the same the pairs are kept, and the end and
// begin records from the swap cancel out in ProcessContacts. When it changes they must go, because
// a pair keeps the trigger flag it was made with.
void World::RebuildCollider(Collider2D& c, bool kindChanged) {
    ColliderState* cs = Collider(c.state);
    if (!cs) return;
    BodyState* b = BodyOf(*cs);
    if (!b) return;
    std::vector<Exit> exits;
    // A trigger that becomes solid (or back) leaves as what it was and enters as what it is.
    if (kindChanged) DropPairs(*cs, exits);
    DestroyFixtures(*cs);
    BuildFixtures(*cs);
    ApplyMass(*b);
    Stir(*b);
    SendExits(exits);
}

// Box2D calls EndContact for touching contacts while it destroys a fixture, so this can add to the
// records even outside a step.
void World::DestroyFixtures(ColliderState& cs) {
    if (BodyState* b = BodyOf(cs))
        for (b2Fixture* f : cs.fixtures) b->body->DestroyFixture(f);
    cs.fixtures.clear();
}

// The frame comes from the Transform, not from the Box2D body, so that it matches the collider
// positions ComputeMap reads from the same hierarchy.
void World::ReadFrame(const BodyState& b, b2Vec2& position, float& angle) const {
    const Transform& t = b.object->GetTransform();
    Vec3 p = t.Position();
    position.Set(p.x, p.y);
    angle = AngleOf(t.Rotation());
}

// Fills out with the collider's x axis, y axis and origin, two floats each, in the body's frame.
// With the body at (2, 0) turned 90 degrees and the collider at (2, 3), the offset (0, 3) becomes
// (3, 0).
void World::ComputeMap(const ColliderState& cs, b2Vec2 bodyPosition, float bodyAngle, float out[6]) const {
    const Transform& t = cs.collider->GetTransform();
    Vec3 o = t.TransformPoint({0, 0, 0});
    Vec3 ex = t.TransformPoint({1, 0, 0});
    Vec3 ey = t.TransformPoint({0, 1, 0});
    float c = std::cos(bodyAngle), s = std::sin(bodyAngle);
    auto into = [&](float x, float y, float* dst) {
        dst[0] = c * x + s * y;
        dst[1] = -s * x + c * y;
    };
    into(ex.x - o.x, ex.y - o.y, out);
    into(ey.x - o.x, ey.y - o.y, out + 2);
    into(o.x - bodyPosition.x, o.y - bodyPosition.y, out + 4);
}

void World::BuildFixtures(ColliderState& cs) {
    BodyState* owner = BodyOf(cs);
    if (!owner) return;
    b2Vec2 bp;
    float ba;
    ReadFrame(*owner, bp, ba);
    ComputeMap(cs, bp, ba, cs.map);
    const float* m = cs.map;
    // The lengths of the mapped axes are the scale, and the divided axes keep only direction. A
    // map of (0, 2) and (-3, 0) gives scales 2 and 3 with axes (0, 1) and (-1, 0).
    float sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
    // Written as a negated test so that NaN fails too. A collider flattened on either axis gets no
    // fixtures, and the divisions below never see zero.
    if (!(sx > 1e-6f) || !(sy > 1e-6f)) return;
    // Scale goes to the collider (so circles stay round); rotation and mirroring to the points.
    const float ux0 = m[0] / sx, ux1 = m[1] / sx, uy0 = m[2] / sy, uy1 = m[3] / sy;
    auto place = [&](Vec2 p) { return b2Vec2(ux0 * p.x + uy0 * p.y + m[4], ux1 * p.x + uy1 * p.y + m[5]); };

    std::vector<ShapePart> parts;
    cs.collider->BuildShape({sx, sy}, parts);
    Collider2D& c = *cs.collider;
    b2FixtureDef def;
    def.friction = c.Friction();
    def.restitution = c.Bounciness();
    // Triggers add no mass: a big sensing area must not shift a character's balance.
    def.density = c.isTrigger ? 0.0f : std::max(c.density, 0.0f);
    def.isSensor = c.isTrigger;
    def.userData.pointer = Pack(cs.self);
    b2Body* body = owner->body;
    for (const ShapePart& part : parts) {
        switch (part.kind) {
            case ShapePart::Kind::Circle: {
                if (!(part.radius > 1e-4f)) break;
                b2CircleShape circle;
                circle.m_p = place(part.center);
                circle.m_radius = part.radius;
                def.shape = &circle;
                // CreateFixture clones the shape, so a local one that dies at the end of the case
                // is enough.
                cs.fixtures.push_back(body->CreateFixture(&def));
                break;
            }
            case ShapePart::Kind::Polygon: {
                std::vector<b2Vec2> pts;
                for (Vec2 p : part.points) pts.push_back(place(p));
                // An empty hull means the points make no usable polygon; only this part is left
                // out.
                std::vector<b2Vec2> hull = SafeHull(pts);
                if (hull.empty()) break;
                b2PolygonShape poly;
                poly.Set(hull.data(), static_cast<int32>(hull.size()));
                def.shape = &poly;
                cs.fixtures.push_back(body->CreateFixture(&def));
                break;
            }
            case ShapePart::Kind::Chain: {
                std::vector<b2Vec2> pts;
                for (Vec2 p : part.points) {
                    b2Vec2 q = place(p);
                    if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
                    // Chain vertices must not nearly coincide. Each point is measured against the
                    // last one kept, and with Box2D's default slop of 0.005 it must lie more than
                    // 0.01 away.
                    if (pts.empty() || b2DistanceSquared(pts.back(), q) > 4 * b2_linearSlop * b2_linearSlop)
                        pts.push_back(q);
                }
                if (pts.size() == 2) {
                    b2EdgeShape edge;
                    edge.SetTwoSided(pts[0], pts[1]);
                    def.shape = &edge;
                    cs.fixtures.push_back(body->CreateFixture(&def));
                } else if (pts.size() > 2) {
                    // Box2D's chains are one-sided; an edge collider is solid from both sides. Two
                    // chains facing away from each other keep the smooth joints of a chain.
                    for (int pass = 0; pass < 2; ++pass) {
                        b2ChainShape chain;
                        // The ghost points carry the end segments straight on: a chain starting
                        // (0, 0), (1, 0) gets (-1, 0) before it. They are worked out in each pass
                        // because the reversal swaps the ends.
                        b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
                        b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
                        chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), prev, next);
                        def.shape = &chain;
                        cs.fixtures.push_back(body->CreateFixture(&def));
                        std::reverse(pts.begin(), pts.end());
                    }
                }
                break;
            }
        }
    }
    // Only marks the mass as stale. Attach and RebuildCollider follow up with ApplyMass, which
    // clears the mark.
    if (owner->rigidbody) MarkMass(*owner);
}

// Makes Box2D ask ShouldCollide again for contacts that already exist; without it a changed layer
// or mask would not reach them.
void World::Refilter(ColliderState& cs) {
    for (b2Fixture* f : cs.fixtures) f->Refilter();
}

// A path wins over inline values, and null means the slot holds neither.
const PhysicsMaterial2D* World::Material(const MaterialSlot& slot) {
    if (!slot.path.empty()) {
        auto it = materials.find(slot.path);
        if (it == materials.end()) {
            PhysicsMaterial2D m;
            if (auto text = runtime.Templates().ReadText(slot.path)) {
                std::string error;
                if (!FromJson(*text, m, &error))
                    Log::Error("[Physics] Bad physics material " + slot.path + ": " + error);
            }
            // A missing or broken material is remembered too, so it is reported once.
            it = materials.emplace(slot.path, m).first;
        }
        return &it->second;
    }
    return slot.hasInline ? &slot.inlineMaterial : nullptr;
}

}  // namespace engine::physics_detail
