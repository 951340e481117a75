// The world: bodies, colliders and joints kept in step with their components and transforms,
// and contact calls delivered after each step.
#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "physics_internal.h"
#include "call_out.h"

namespace engine {
namespace physics_detail {

namespace {

// Order is not kept: the last entry fills the hole. Removing the last entry itself just pops it,
// and an item that is not in the list changes nothing, so callers need not check first.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

template <class F>
void Guarded(Component& c, const char* what, F&& f) {
    CallOut(c, what, std::forward<F>(f));
}

// Orders the two ids by index and then generation, so a pair has one key whichever way round Box2D
// reports it: indices 7 and 3 give {3, 7}, and so do 3 and 7. Begin and end records rely on this
// to meet in the same entry.
PairKey MakeKey(ObjectId x, ObjectId y) {
    bool less = x.index < y.index || (x.index == y.index && x.generation < y.generation);
    return less ? PairKey{x, y} : PairKey{y, x};
}

// Compares two maps from ComputeMap. The first four numbers are axes and carry scale, so their
// tolerance grows with size: at 10 it is 1e-4 * 11 = 0.0011. The last two are an offset and get a
// fixed tolerance. Without slack, rounding alone would make SyncTransforms rebuild fixtures every
// step.
bool MapDiffers(const float a[6], const float b[6]) {
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f * (1.0f + std::fabs(b[i]))) return true;
    for (int i = 4; i < 6; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f) return true;
    return false;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// A collider without a rigidbody rides on a static body, so a null here counts as standing still.
Vec2 Velocity(const Rigidbody2D* rb) {
    return rb ? rb->Velocity() : Vec2{};
}

// Box2D wants real geometry: corners apart, some area, at most 8 corners. Returns the convex hull
// (counter-clockwise) or nothing when the piece is too thin to be a shape.
std::vector<b2Vec2> SafeHull(const std::vector<b2Vec2>& in) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> pts;
    for (const b2Vec2& p : in) {
        bool dup = false;
        for (const b2Vec2& q : pts)
            if (b2DistanceSquared(p, q) < weld * weld) dup = true;
        // The finite test also catches NaN corners: their distance compares false against every
        // kept point, so they are never marked as duplicates and must be refused here.
        if (!dup && std::isfinite(p.x) && std::isfinite(p.y)) pts.push_back(p);
    }
    if (pts.size() < 3) return {};
    std::sort(pts.begin(), pts.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // A corner within welding distance of the line through its neighbours is no corner: kept, it
    // sends Box2D's own hull search round in circles (it asserts on a ninth corner).
    auto turns = [weld](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        // The cross product divided by the length of o-b is how far a lies from that line. For
        // (0,0), (0.5,0), (1,0) it is 0, so the middle point goes. A clockwise turn is negative
        // and goes too, which keeps the hull convex and counter-clockwise.
        return b2Cross(a - o, b - o) > weld * std::sqrt(b2DistanceSquared(o, b));
    };
    // Two sweeps over the points sorted by x: the first lays the lower side from left to right,
    // the second the upper side coming back. Each takes back earlier corners that no longer turn
    // left. Twice the input size is room enough for both.
    std::vector<b2Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && !turns(hull[k - 2], hull[k - 1], pts[i])) --k;
        hull[k++] = pts[i];
    }
    // t guards the finished lower side: the return sweep may take back its own corners only, never
    // those laid before it.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && !turns(hull[k - 2], hull[k - 1], pts[i - 1])) --k;
        hull[k++] = pts[i - 1];
    }
    // The return sweep ends on the point the first one began with, so the last entry is a repeat
    // and is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    // A hull with too many corners is refused whole, not simplified, and the caller then makes no
    // fixture for that piece.
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return {};
    float area = 0;
    // Summed cross products give twice the area. A unit square sums to 2, so halving it gives 1.
    for (size_t i = 0; i < hull.size(); ++i) area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    // Thinner than a few millimetres the solver cannot hold it (and Box2D asserts on it).
    if (area * 0.5f < 1e-5f) return {};
    return hull;
}

}  // namespace

// The heading is read from where the rotation sends the x axis, in radians from -pi to pi. A
// quarter turn about z sends it to (0, 1), giving pi/2. A tilt about x leaves the axis alone and
// reads as 0, which is why bodies keep a separate base rotation for the tilt.
float AngleOf(const Quat& q) {
    Vec3 r = q * Vec3{1, 0, 0};
    return std::atan2(r.y, r.x);
}

World* WorldOf(const Component& c) {
    PhysicsWorld* w = c.GetGameObject().GetRuntime().Physics();
    return w ? &w->Internal() : nullptr;
}

// The ground body is static, sits at the origin unrotated and has no fixtures or user data.
// MakeJoint ties joints without a connected body to it, and at that pose world coordinates are
// also its local ones.
World::World(PhysicsWorld& owner, Runtime& runtime) : b2w(b2Vec2(0, -9.81f)), owner(owner), runtime(runtime) {
    b2w.SetContactListener(this);
    b2w.SetContactFilter(this);
    b2w.SetDestructionListener(this);
    b2BodyDef def;
    ground = b2w.CreateBody(&def);
}

// Components can outlive the world, so each one's state pointer is cleared before its state is
// deleted; code that finds a null state does nothing. Static bodies made for a lone collider have
// no rigidbody to clear.
World::~World() {
    for (ColliderState* c : colliders) {
        c->collider->state = nullptr;
        delete c;
    }
    for (BodyState* b : bodies) {
        if (b->rigidbody) b->rigidbody->state = nullptr;
        delete b;
    }
    for (JointState* j : joints) {
        j->joint->state = nullptr;
        delete j;
    }
    pairs.clear();
}

// ---- bodies ---------------------------------------------------------------------------------

BodyState* World::MakeBody(GameObject& object, Rigidbody2D* rb, Collider2D* sole) {
    auto* b = new BodyState;
    b->rigidbody = rb;
    b->soleCollider = sole;
    b->object = &object;
    Transform& t = object.GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    float angle = AngleOf(q);
    b2BodyDef def;
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    if (rb) {
        def.type = ToB2(rb->bodyType);
        def.linearVelocity = ToB2(rb->velocity);
        def.angularVelocity = rb->angularVelocity * kDeg2Rad;
        def.linearDamping = rb->drag;
        def.angularDamping = rb->angularDrag;
        def.gravityScale = rb->gravityScale;
        def.bullet = rb->collisionDetection == CollisionDetectionMode2D::Continuous;
        def.fixedRotation = rb->FreezeRotation();
        def.allowSleep = rb->sleepMode != RigidbodySleepMode2D::NeverSleep;
        def.awake = rb->sleepMode != RigidbodySleepMode2D::StartAsleep;
        def.enabled = rb->simulated;
    } else {
        def.type = b2_staticBody;
    }
    b->body = b2w.CreateBody(&def);
    // The synced pair is what the transform held when body and transform last agreed, and
    // bodyPosition with bodyAngle is the body's side of it. SyncTransforms compares against the
    // first to spot outside moves, PostStep against the second to spot simulated ones.
    b->syncedPosition = p;
    b->syncedRotation = q;
    // The body knows only an angle about z. Transforms are written as the turn since baseAngle
    // applied on top of baseRotation, so any tilt out of the plane survives: with a base of 30
    // degrees and a body at 75, the object is turned 45 degrees further.
    b->baseRotation = q;
    b->baseAngle = angle;
    b->bodyPosition = def.position;
    b->bodyAngle = angle;
    b->lock = def.position;
    b->index = bodies.size();
    bodies.push_back(b);
    return b;
}

// Takes the body out of the list in constant time by moving the last one into its slot and
// correcting that one's index. Box2D removes the joints attached to the body as well and reports
// each through SayGoodbye.
void World::DestroyBody(BodyState* b) {
    size_t i = b->index;
    bodies[i] = bodies.back();
    bodies[i]->index = i;
    bodies.pop_back();
    b2w.DestroyBody(b->body);
    delete b;
}

// Registers the body before looking at colliders, because Resolve searches liveBodies and would
// otherwise try to add this same body again. A second rigidbody on one object keeps a null state,
// so the other methods here pass over it.
void World::AddBody(Rigidbody2D& rb) {
    if (rb.state) return;
    GameObject& go = rb.GetGameObject();
    if (liveBodies.count(&go)) {
        Log::Warning("[Physics] " + go.Name() + " has a second Rigidbody2D; only the first one moves it");
        return;
    }
    BodyState* b = MakeBody(go, &rb, nullptr);
    rb.state = b;
    liveBodies[&go] = b;
    // Colliders at or below this object that rode on a body farther up (or on their own) move here.
    for (Collider2D* c : go.GetComponentsInChildren<Collider2D>()) {
        // A collider without state has not been added yet; AddCollider will find this body by
        // itself.
        if (!c->state) continue;
        BodyState* want = Resolve(*c->state);
        if (want != c->state->body) Attach(*c->state, want);
    }
    ApplyMass(*b);
}

void World::RemoveBody(Rigidbody2D& rb) {
    BodyState* b = rb.state;
    if (!b) return;
    // Velocities go back into the component while the body still exists. MakeBody reads them
    // again, so a body that is switched off and on carries on with its motion.
    rb.velocity = FromB2(b->body->GetLinearVelocity());
    rb.angularVelocity = b->body->GetAngularVelocity() * kRad2Deg;
    // When the object itself goes, everything riding on the body goes with it; otherwise the
    // colliders move to the next body up (or one of their own).
    const bool going = !rb.GetGameObject().ActiveInHierarchy();
    // Exit calls are gathered now and sent at the very end, since handlers can change the world
    // and must find it without half-removed bodies.
    std::vector<Exit> exits;
    // A copy, because the body's own list is emptied below and the riders are still needed once
    // the body is gone.
    std::vector<ColliderState*> riders = b->colliders;
    for (ColliderState* cs : riders) {
        // Riders that stay keep their pairs. Destroying their fixtures queues end records and the
        // new fixtures queue begins in the next step, so a touch that continues under the new body
        // cancels out in ProcessContacts.
        if (going || !cs->collider->IsActiveAndEnabled()) DropPairs(*cs, exits);
        DestroyFixtures(*cs);
        cs->body = nullptr;
    }
    b->colliders.clear();
    liveBodies.erase(&rb.GetGameObject());
    rb.state = nullptr;
    DestroyBody(b);
    if (!going)
        for (ColliderState* cs : riders)
            if (!cs->body && cs->collider->state == cs && cs->collider->IsActiveAndEnabled())
                Attach(*cs, Resolve(*cs));
    SendExits(exits);
}

void World::RefreshBody(Rigidbody2D& rb) {
    BodyState* b = rb.state;
    if (!b) return;
    b2Body* body = b->body;
    if (body->GetType() != ToB2(rb.bodyType)) {
        body->SetType(ToB2(rb.bodyType));
        if (rb.bodyType != RigidbodyType2D::Static) body->SetAwake(true);
        // SetType drops the body's contacts and Box2D would find them again only a step later,
        // leaving the body unsupported for a step (and an exit and enter for nothing). New
        // fixtures are paired at the start of the next step, within the same batch.
        for (ColliderState* cs : b->colliders) {
            DestroyFixtures(*cs);
            BuildFixtures(*cs);
        }
    }
    body->SetGravityScale(rb.gravityScale);
    body->SetLinearDamping(rb.drag);
    body->SetAngularDamping(rb.angularDrag);
    body->SetBullet(rb.collisionDetection == CollisionDetectionMode2D::Continuous);
    body->SetSleepingAllowed(rb.sleepMode != RigidbodySleepMode2D::NeverSleep);
    if (body->IsFixedRotation() != rb.FreezeRotation()) body->SetFixedRotation(rb.FreezeRotation());
    if (body->IsEnabled() != rb.simulated) body->SetEnabled(rb.simulated);
    // The frozen position is taken afresh on each refresh, so an axis frozen just now holds where
    // the body is and not where it was when last placed.
    b->lock = body->GetPosition();
    // Must come last: SetType, SetFixedRotation and new fixtures make Box2D recompute the mass
    // from densities, which would overwrite a mass set by hand.
    ApplyMass(*b);
}

// Gives a dynamic body its mass. Auto mass leaves it to Box2D's densities; otherwise the colliders
// decide only the centre and the spread, and the result is scaled to rb->mass. Other body types
// have no mass to set.
void World::ApplyMass(BodyState& b) {
    b.massDirty = false;
    Rigidbody2D* rb = b.rigidbody;
    b2Body* body = b.body;
    if (!rb || body->GetType() != b2_dynamicBody) return;
    if (rb->useAutoMass) {
        body->ResetMassData();
        return;
    }
    // The set mass, spread the way the colliders lie (by density, or evenly when none has any).
    b2MassData total{0, {0, 0}, 0};
    auto accumulate = [&](bool evenly) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            float d = evenly ? 1.0f : f->GetDensity();
            b2Shape::Type type = f->GetShape()->GetType();
            // Edges and chains have no area and so no mass. Triggers were built with density 0 and
            // are left out of the first pass, but count in the even one.
            if (d <= 0 || type == b2Shape::e_edge || type == b2Shape::e_chain) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, d);
            total.mass += md.mass;
            total.center += md.mass * md.center;
            total.I += md.I;
        }
    };
    accumulate(false);
    if (total.mass <= 0) accumulate(true);
    const float target = std::max(rb->mass, 1e-6f);
    b2MassData out;
    out.mass = target;
    if (total.mass > 0) {
        out.center = (1.0f / total.mass) * total.center;
        // Box2D gives inertia about the body's origin. Take masses 1 at x=0 and 3 at x=2 as
        // points: centre 1.5, inertia 12, about the centre 12 - 4 * 2.25 = 3. For a target of 8
        // that doubles to 6, and moving it back to the origin adds 8 * 2.25, giving 24.
        float aboutCenter = (total.I - total.mass * b2Dot(out.center, out.center)) * (target / total.mass);
        // The floor keeps the inertia about the centre above zero when rounding eats it, since
        // Box2D asserts on a rotating body without any.
        out.I = std::max(aboutCenter, target * 1e-4f) + target * b2Dot(out.center, out.center);
    } else {
        // No collider has any area, so there is nothing to measure: the mass sits at the origin
        // with a token inertia that still lets the body turn.
        out.center.SetZero();
        out.I = target * 0.1f;
    }
    body->SetMassData(&out);
}

// Moves a body at once and marks both sides as agreeing. With writeTransform the new pose is
// pushed to the object, keeping its z; without it the transform is taken as already right and
// becomes the new base for rotation.
void World::TeleportBody(BodyState& b, b2Vec2 position, float angle, bool writeTransform) {
    b.body->SetTransform(position, angle);
    b.body->SetAwake(true);
    b.lock = position;
    if (writeTransform) {
        Transform& t = b.object->GetTransform();
        Vec3 cur = t.Position();
        t.SetPosition({position.x, position.y, cur.z});
        if (angle != b.bodyAngle)
            t.SetRotation(Quat::AngleAxis((angle - b.baseAngle) * kRad2Deg, {0, 0, 1}) * b.baseRotation);
    }
    Transform& t = b.object->GetTransform();
    // Read back, not copied from the arguments: a position written through a parent can come back
    // slightly rounded, and the next SyncTransforms could take that difference for a move by
    // someone else.
    b.syncedPosition = t.Position();
    b.syncedRotation = t.Rotation();
    if (!writeTransform) {
        b.baseRotation = b.syncedRotation;
        b.baseAngle = angle;
    }
    b.bodyPosition = position;
    b.bodyAngle = angle;
}

// Finds the nearest object, starting with this one, that has a live body. Unlike Resolve it never
// adds a body, so it suits the check SyncTransforms makes for every collider.
BodyState* World::LiveBodyAbove(const GameObject& object) const {
    if (liveBodies.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto it = liveBodies.find(o); it != liveBodies.end()) return it->second;
    return nullptr;
}

// ---- colliders ------------------------------------------------------------------------------

BodyState* World::Resolve(ColliderState& cs) {
    for (GameObject* o = &cs.collider->GetGameObject(); o; o = o->Parent()) {
        if (auto it = liveBodies.find(o); it != liveBodies.end()) return it->second;
        // A body enabled in this same activation whose OnEnable has not come yet.
        if (auto* rb = o->GetComponent<Rigidbody2D>();
            rb && !rb->state && !rb->leaving && rb->IsActiveAndEnabled()) {
            AddBody(*rb);
            if (rb->state) return rb->state;
        }
    }
    return nullptr;
}

// Moves a collider to target, or to its own static body when target is null. Nothing happens if it
// is already there, in either sense. Fixtures belong to one Box2D body and cannot be moved, so
// they are destroyed on the old and built on the new.
void World::Attach(ColliderState& cs, BodyState* target) {
    BodyState* old = cs.body;
    if (old && old == target) return;
    if (!target && old && old->soleCollider == cs.collider) return;
    if (old) {
        DestroyFixtures(cs);
        SwapRemove(old->colliders, &cs);
        // A static body made for this collider alone has no further use once it leaves; a shared
        // one stays and loses the collider's share of the mass.
        if (old->soleCollider == cs.collider)
            DestroyBody(old);
        else
            ApplyMass(*old);
    }
    if (!target) target = MakeBody(cs.collider->GetGameObject(), nullptr, cs.collider);
    cs.body = target;
    target->colliders.push_back(&cs);
    BuildFixtures(cs);
    if (target->rigidbody) ApplyMass(*target);
}

void World::AddCollider(Collider2D& c) {
    if (c.state) return;
    auto* cs = new ColliderState;
    cs->collider = &c;
    cs->id = c.Id();
    cs->layer = c.GetGameObject().Layer();
    cs->sequence = ++sequence;
    cs->index = colliders.size();
    colliders.push_back(cs);
    // Has to be set before Resolve: if that adds a body, AddBody finds colliders through their
    // state and may attach this one right away, which the test on cs->body below allows for.
    c.state = cs;
    BodyState* b = Resolve(*cs);
    if (cs->body != b || !cs->body) Attach(*cs, b);
}

// The order matters. Pairs go first, while the collider's body can still be read for the exit
// calls. Fixtures go before the state, because destroying one calls EndContact, which reads the
// state through its user data. Handlers run last, when nothing points to the deleted state.
void World::RemoveCollider(Collider2D& c) {
    ColliderState* cs = c.state;
    if (!cs) return;
    std::vector<Exit> exits;
    DropPairs(*cs, exits);
    if (BodyState* b = cs->body) {
        DestroyFixtures(*cs);
        SwapRemove(b->colliders, cs);
        if (b->soleCollider == &c)
            DestroyBody(b);
        else
            ApplyMass(*b);
    }
    size_t i = cs->index;
    colliders[i] = colliders.back();
    colliders[i]->index = i;
    colliders.pop_back();
    c.state = nullptr;
    delete cs;
    SendExits(exits);
}

// Makes the fixtures anew after a change to the collider. If the kind stays the same the pairs are
// left alone, and the end and begin records of the swap cancel out in the next step.
void World::RebuildCollider(Collider2D& c, bool kindChanged) {
    ColliderState* cs = c.state;
    if (!cs || !cs->body) return;
    std::vector<Exit> exits;
    // A trigger that becomes solid (or back) leaves as what it was and enters as what it is.
    if (kindChanged) DropPairs(*cs, exits);
    DestroyFixtures(*cs);
    BuildFixtures(*cs);
    ApplyMass(*cs->body);
    SendExits(exits);
}

void World::DestroyFixtures(ColliderState& cs) {
    if (cs.body)
        for (b2Fixture* f : cs.fixtures) cs.body->body->DestroyFixture(f);
    cs.fixtures.clear();
}

void World::ReadFrame(const BodyState& b, b2Vec2& position, float& angle) const {
    const Transform& t = b.object->GetTransform();
    Vec3 p = t.Position();
    position.Set(p.x, p.y);
    angle = AngleOf(t.Rotation());
}

// Describes the collider's frame as seen from the body: its x axis, its y axis, then its origin,
// two numbers each. For a body at (2,0) turned 90 degrees and a collider at (2,1), the difference
// (0,1) turns back to an offset of (1,0).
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

// Builds the collider's Box2D fixtures from the parts its BuildShape gives. The map used is kept
// in cs.map, where SyncTransforms compares it later to decide on a rebuild.
void World::BuildFixtures(ColliderState& cs) {
    if (!cs.body) return;
    b2Vec2 bp;
    float ba;
    ReadFrame(*cs.body, bp, ba);
    ComputeMap(cs, bp, ba, cs.map);
    const float* m = cs.map;
    float sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
    // A collider squashed flat gets no fixtures. Written as a negated test so that NaN fails too.
    // The map is already stored, so nothing is retried until the scale changes.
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
    def.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
    b2Body* body = cs.body->body;
    for (const ShapePart& part : parts) {
        switch (part.kind) {
            case ShapePart::Kind::Circle: {
                if (!(part.radius > 1e-4f)) break;
                b2CircleShape circle;
                circle.m_p = place(part.center);
                circle.m_radius = part.radius;
                def.shape = &circle;
                // CreateFixture copies the shape, so the local shape objects can go out of scope
                // here and in the cases below.
                cs.fixtures.push_back(body->CreateFixture(&def));
                break;
            }
            case ShapePart::Kind::Polygon: {
                std::vector<b2Vec2> pts;
                for (Vec2 p : part.points) pts.push_back(place(p));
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
                    // Points within two slops of the last kept one are dropped, because Box2D
                    // asserts on chain corners that lie too close together.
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
                        // The points before the start and after the end only tell Box2D how to
                        // smooth the ends. Continuing the first segment backwards makes it
                        // straight: from (0,0) and (1,0) comes (-1,0). They are worked out in each
                        // pass since the list is reversed in between.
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
    // Creating a fixture with density makes Box2D reset the body's mass. The flag has the set mass
    // put back, once per body, at the end of SyncTransforms unless the caller does it sooner.
    if (cs.body->rigidbody) cs.body->massDirty = true;
}

void World::Refilter(ColliderState& cs) {
    for (b2Fixture* f : cs.fixtures) f->Refilter();
}

// A path wins over inline values, and null means the slot names no material. Files are read on
// first use and kept, so changing one later has no effect on an entry already here.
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

// ---- joints ---------------------------------------------------------------------------------

void World::AddJoint(DistanceJoint2D& j) {
    if (j.state) return;
    auto* js = new JointState;
    js->joint = &j;
    js->index = joints.size();
    joints.push_back(js);
    j.state = js;
    MakeJoint(*js);
}

// Drops the Box2D joint first, then fills the gap in the list with the last entry as DestroyBody
// does.
void World::RemoveJoint(DistanceJoint2D& j) {
    JointState* js = j.state;
    if (!js) return;
    DropJoint(*js);
    size_t i = js->index;
    joints[i] = joints.back();
    joints[i]->index = i;
    joints.pop_back();
    j.state = nullptr;
    delete js;
}

void World::RebuildJoint(DistanceJoint2D& j) {
    if (!j.state) return;
    DropJoint(*j.state);
    MakeJoint(*j.state);
}

// Both bodies are woken so that one resting on the joint begins to move once it is gone. Doing
// this twice is harmless, as the pointer is cleared the first time.
void World::DropJoint(JointState& js) {
    if (!js.b2joint) return;
    b2Joint* joint = js.b2joint;
    js.b2joint = nullptr;
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
    b2w.DestroyJoint(joint);
}

// Makes the Box2D joint if everything it needs is there, and otherwise returns with b2joint still
// null. SyncTransforms tries again before each step, so a joint may be enabled before its bodies
// are.
void World::MakeJoint(JointState& js) {
    if (js.b2joint) return;
    DistanceJoint2D& j = *js.joint;
    Rigidbody2D* own = j.GetComponent<Rigidbody2D>();
    if (!own) {
        if (!js.warned)
            Log::Warning("[Physics] DistanceJoint2D on " + j.Name() + " needs a Rigidbody2D on its object");
        js.warned = true;
        return;
    }
    if (!own->state) return;
    Rigidbody2D* other = j.connectedBody.Get();
    // A connected body that has been destroyed leaves the joint holding nothing.
    if (j.connectedBody.Id() && !other) return;
    if (other && !other->state) return;
    BodyState* a = own->state;
    BodyState* b = other ? other->state : nullptr;
    if (a == b) return;

    Vec2 worldA = j.GetTransform().TransformPoint(j.anchor).XY();
    // The order counts: the connected anchor is settled first because the distance is measured
    // from it. Both results are written to the component, in the other body's space, or in world
    // space when there is none.
    if (j.autoConfigureConnectedAnchor)
        j.connectedAnchor = other ? other->GetTransform().InverseTransformPoint(worldA).XY() : worldA;
    Vec2 worldB = other ? other->GetTransform().TransformPoint(j.connectedAnchor).XY() : j.connectedAnchor;
    if (j.autoConfigureDistance) j.distance = Vec2::Distance(worldA, worldB);

    // Anchors are placed against the transforms, which the bodies will match by the next step.
    auto local = [&](const BodyState* s, Vec2 w) {
        if (!s) return ToB2(w);
        b2Vec2 p;
        float ang;
        ReadFrame(*s, p, ang);
        return b2MulT(b2Rot(ang), ToB2(w) - p);
    };
    b2DistanceJointDef def;
    def.bodyA = a->body;
    def.bodyB = b ? b->body : ground;
    def.localAnchorA = local(a, worldA);
    def.localAnchorB = local(b, worldB);
    // With equal minimum and maximum the joint is a rigid rod. With a minimum of 0 and no
    // stiffness it acts as a rope, holding only when stretched to full length. The length never
    // falls below the slop, even for anchors on the same spot.
    def.length = std::max(j.distance, b2_linearSlop);
    def.maxLength = def.length;
    def.minLength = j.maxDistanceOnly ? 0.0f : def.length;
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = j.enableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&js);
    js.b2joint = static_cast<b2DistanceJoint*>(b2w.CreateJoint(&def));
    def.bodyA->SetAwake(true);
    def.bodyB->SetAwake(true);
}

// Box2D calls this for joints that go with a destroyed body, not for those DropJoint destroys.
// Clearing the pointer prevents a second destroy and has SyncTransforms try to make the joint
// again.
void World::SayGoodbye(b2Joint* joint) {
    // A body went and took the joint with it; the component makes a new one when it can.
    if (auto* js = reinterpret_cast<JointState*>(joint->GetUserData().pointer)) js->b2joint = nullptr;
}

// ---- the step -------------------------------------------------------------------------------

void World::SyncTransforms() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyState* b = bodies[i];
        Transform& t = b->object->GetTransform();
        Vec3 p = t.Position();
        Quat q = t.Rotation();
        // Transforms written by PostStep still hold the values noted there, so only objects moved
        // by something else are teleported. Velocity is kept.
        if (p == b->syncedPosition && q == b->syncedRotation) continue;
        float angle = AngleOf(q);
        b->body->SetTransform({p.x, p.y}, angle);
        b->body->SetAwake(true);
        b->syncedPosition = p;
        b->syncedRotation = q;
        b->baseRotation = q;
        b->baseAngle = angle;
        b->bodyPosition.Set(p.x, p.y);
        b->bodyAngle = angle;
        b->lock.Set(p.x, p.y);
    }
    // Colliders can change body (a parent gained one), layer, or shape (scale, a moved child).
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderState& cs = *colliders[i];
        if (!cs.body) {
            Attach(cs, Resolve(cs));
            continue;
        }
        GameObject& go = cs.collider->GetGameObject();
        BodyState* want = LiveBodyAbove(go);
        // A collider's own static body counts as none, to match the null LiveBodyAbove returns
        // when there is no rigidbody above.
        BodyState* have = cs.body->rigidbody ? cs.body : nullptr;
        if (want != have) {
            Attach(cs, want);
            continue;
        }
        if (go.Layer() != cs.layer) {
            cs.layer = go.Layer();
            Refilter(cs);
        }
        // The body already matches its transform here (teleported above, or written after the
        // last step), so its pose stands in for the transform's frame.
        float m[6];
        ComputeMap(cs, cs.body->body->GetPosition(), cs.body->body->GetAngle(), m);
        if (MapDiffers(m, cs.map)) {
            DestroyFixtures(cs);
            BuildFixtures(cs);
        }
    }
    for (BodyState* b : bodies)
        if (b->massDirty) ApplyMass(*b);
    for (JointState* js : joints)
        if (!js->b2joint) MakeJoint(*js);
}

// Prepares velocities for the step. A requested move becomes the speed that covers the gap in one
// step: from x = 2 to 2.5 in 0.02 s is 25 per second. The real velocity is set aside, and PostStep
// puts it back.
void World::PreStep(float dt) {
    SyncTransforms();
    // A step of zero length gives zero speed and avoids the division.
    const float inv = dt > 0 ? 1.0f / dt : 0.0f;
    for (BodyState* b : bodies) {
        Rigidbody2D* rb = b->rigidbody;
        if (!rb || b->body->GetType() == b2_staticBody) continue;
        b2Body* body = b->body;
        if (b->moving) {
            b->keptVelocity = body->GetLinearVelocity();
            body->SetLinearVelocity(inv * (b->moveTarget - body->GetPosition()));
            body->SetAwake(true);
        }
        if (b->rotating) {
            b->keptAngular = body->GetAngularVelocity();
            body->SetAngularVelocity(inv * (b->rotateTarget - body->GetAngle()));
            body->SetAwake(true);
        }
        // Comes after the moves, so a frozen axis stays put even when a move asks for it.
        const int cons = rb->constraints;
        if (cons & RigidbodyConstraints2D::FreezePosition) {
            b2Vec2 v = body->GetLinearVelocity();
            if (cons & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
            if (cons & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
            body->SetLinearVelocity(v);
        }
    }
}

// Copies the solved poses to the transforms, after undoing the borrowed speeds of PreStep. Bodies
// that did not move are skipped, so resting objects have no transform writes.
void World::PostStep() {
    for (BodyState* b : bodies) {
        Rigidbody2D* rb = b->rigidbody;
        if (!rb) continue;
        b2Body* body = b->body;
        if (b->moving) {
            body->SetLinearVelocity(b->keptVelocity);
            b->moving = false;
        }
        if (b->rotating) {
            body->SetAngularVelocity(b->keptAngular);
            b->rotating = false;
        }
        b2Vec2 p = body->GetPosition();
        float a = body->GetAngle();
        if (const int cons = rb->constraints; cons & RigidbodyConstraints2D::FreezePosition) {
            // The solver may still nudge a frozen axis through contacts: put it back.
            b2Vec2 fixed = p;
            b2Vec2 v = body->GetLinearVelocity();
            if (cons & RigidbodyConstraints2D::FreezePositionX) fixed.x = b->lock.x, v.x = 0;
            if (cons & RigidbodyConstraints2D::FreezePositionY) fixed.y = b->lock.y, v.y = 0;
            if (fixed.x != p.x || fixed.y != p.y) {
                body->SetTransform(fixed, a);
                p = fixed;
            }
            body->SetLinearVelocity(v);
        }
        if (p.x == b->bodyPosition.x && p.y == b->bodyPosition.y && a == b->bodyAngle) continue;
        Transform& t = b->object->GetTransform();
        // z comes from the last sync, as the simulation has no depth of its own.
        t.SetPosition({p.x, p.y, b->syncedPosition.z});
        if (a != b->bodyAngle)
            t.SetRotation(Quat::AngleAxis((a - b->baseAngle) * kRad2Deg, {0, 0, 1}) * b->baseRotation);
        b->syncedPosition = t.Position();
        b->syncedRotation = t.Rotation();
        b->bodyPosition = p;
        b->bodyAngle = a;
    }
}

// Contacts are only recorded while Box2D runs, because its world is locked then and bodies or
// fixtures cannot be created or destroyed. Handlers run after PostStep, so they may change the
// world and they see the transforms where the step left them.
void World::Step(float dt) {
    stepDt = dt;
    PreStep(dt);
    stepping = true;
    b2w.Step(dt, settings.velocityIterations, settings.positionIterations);
    stepping = false;
    PostStep();
    ProcessContacts();
}

// ---- contacts -------------------------------------------------------------------------------

bool World::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    auto* a = reinterpret_cast<ColliderState*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderState*>(fb->GetUserData().pointer);
    if (!a || !b) return true;
    if (a->layer < 0 || a->layer >= kLayerCount || b->layer < 0 || b->layer >= kLayerCount) return true;
    return (settings.collisionMask[a->layer] >> b->layer) & 1u;
}

// Runs inside a Box2D step, so it only notes what happened. Points and normal are copied because
// the contact may change or vanish before ProcessContacts. The velocity is that of b seen from a,
// as the normal runs from a to b.
void World::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* a = reinterpret_cast<ColliderState*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderState*>(fb->GetUserData().pointer);
    if (!a || !b) return;
    ContactRecord r;
    r.begin = true;
    r.key = MakeKey(a->id, b->id);
    r.a = a;
    r.b = b;
    r.trigger = fa->IsSensor() || fb->IsSensor();
    if (!r.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        r.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < r.pointCount; ++i) {
            r.points[i] = wm.points[i];
            r.separations[i] = wm.separations[i];
        }
        r.normal = wm.normal;
        r.relativeVelocity = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
    }
    records.push_back(r);
}

// Also called outside a step, when a touching fixture is destroyed. The record then waits until
// the next step, by which time the collider states may be deleted, so it holds the key and no
// pointers.
void World::EndContact(b2Contact* contact) {
    auto* a = reinterpret_cast<ColliderState*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderState*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    ContactRecord r;
    r.begin = false;
    r.key = MakeKey(a->id, b->id);
    records.push_back(r);
}

void World::ErasePair(PairEntry* e) {
    SwapRemove(e->a->pairs, e);
    SwapRemove(e->b->pairs, e);
    pairs.erase(e->key);
}

// Ends all of a collider's pairs at once and notes an exit for the other side only; the leaving
// collider gets none. Pairs whose enter was never delivered go silently.
void World::DropPairs(ColliderState& cs, std::vector<Exit>& exits) {
    // A copy, since ErasePair takes entries out of the list being walked.
    std::vector<PairEntry*> list = cs.pairs;
    for (PairEntry* e : list) {
        ColliderState* other = e->a == &cs ? e->b : e->a;
        if (e->announced) {
            Rigidbody2D* otherBody = other->body ? other->body->rigidbody : nullptr;
            Rigidbody2D* ownBody = cs.body ? cs.body->rigidbody : nullptr;
            exits.push_back({other->collider, other->id, cs.collider, otherBody, ownBody, e->trigger});
        }
        ErasePair(e);
    }
}

void World::SendExits(const std::vector<Exit>& exits) {
    for (const Exit& x : exits)
        Send(x.receiver, x.receiverId, x.other, x.otherBody, x.trigger, false, nullptr, true);
}

bool World::IsTouching(const ColliderState& a, ObjectId other) const {
    for (const PairEntry* e : a.pairs)
        if (e->count > 0 && (e->a->id == other || e->b->id == other)) return true;
    return false;
}

// Turns the step's records into calls in two passes: the first only counts, the second compares
// each pair's count with what was announced. A collider with several fixtures can have several
// contacts in one pair, and only the first and last of them matter.
void World::ProcessContacts() {
    if (records.empty()) return;
    ++batch;
    std::vector<ContactRecord> list;
    // The records are taken out first, so ends queued by handlers below wait for the next step
    // instead of growing the list in use.
    list.swap(records);
    std::vector<PairKey> order;
    for (const ContactRecord& r : list) {
        auto it = pairs.find(r.key);
        PairEntry* e = nullptr;
        if (r.begin) {
            if (it == pairs.end()) {
                auto made = std::make_unique<PairEntry>();
                e = made.get();
                e->key = r.key;
                e->a = r.a;
                e->b = r.b;
                e->trigger = r.trigger;
                r.a->pairs.push_back(e);
                r.b->pairs.push_back(e);
                pairs.emplace(r.key, std::move(made));
            } else {
                e = it->second.get();
            }
            ++e->count;
            if (!r.trigger) {
                // Keep the entry's own orientation: its a side is the one it was made with.
                const bool same = e->a == r.a;
                e->pointCount = r.pointCount;
                for (int i = 0; i < r.pointCount; ++i) {
                    e->points[i] = r.points[i];
                    e->separations[i] = r.separations[i];
                }
                e->normal = same ? r.normal : -r.normal;
                e->relativeVelocity = same ? r.relativeVelocity : -r.relativeVelocity;
            }
        } else {
            if (it == pairs.end()) continue;  // the pair left with a collider that went away
            e = it->second.get();
            if (e->count > 0) --e->count;
        }
        // The batch number marks pairs already listed, so each is handled once and in the order it
        // first appeared.
        if (e->batch != batch) {
            e->batch = batch;
            order.push_back(e->key);
        }
    }
    // Net change per pair: a contact that ends and begins again within one step (a collider
    // rebuilt, a body type switched) is no exit and no enter.
    for (const PairKey& key : order) {
        auto it = pairs.find(key);
        // An earlier handler in this loop may have removed the collider and the pair with it,
        // which is why keys are kept here and not pointers.
        if (it == pairs.end()) continue;
        PairEntry* e = it->second.get();
        if (e->count > 0 && e->announced) continue;
        // Began and ended within the same step, so nobody heard of it and nobody is told. In
        // contrast, an announced pair going 1, 0, 1 was skipped just above and stays.
        if (e->count <= 0 && !e->announced) {
            ErasePair(e);
            continue;
        }
        const bool enter = e->count > 0;
        PairEntry copy = *e;  // the handlers may erase the entry
        Collider2D* ca = e->a->collider;
        Collider2D* cb = e->b->collider;
        ObjectId ida = e->a->id, idb = e->b->id;
        Rigidbody2D* rba = e->a->body ? e->a->body->rigidbody : nullptr;
        Rigidbody2D* rbb = e->b->body ? e->b->body->rigidbody : nullptr;
        // The books are settled before any handler runs. If the first handler removes one of the
        // colliders, DropPairs finds an entry marked as announced, or none at all. After this
        // point e may be gone, and only the copies are used.
        if (enter)
            e->announced = true;
        else
            ErasePair(e);
        Send(ca, ida, cb, rbb, copy.trigger, enter, &copy, true);
        Send(cb, idb, ca, rba, copy.trigger, enter, &copy, false);
    }
}

void World::Send(Collider2D* receiver, ObjectId receiverId, Collider2D* other, Rigidbody2D* otherBody,
                 bool trigger, bool enter, const PairEntry* data, bool receiverIsA) {
    // The id is looked up before the pointer is followed, since an earlier handler may have
    // destroyed the receiver. A receiver that has been disabled has no state and hears nothing.
    if (Object::Find(receiverId) != receiver || !receiver->state) return;
    Rigidbody2D* ownBody = receiver->AttachedRigidbody();
    if (other->state) otherBody = other->AttachedRigidbody();
    GameObject* targets[2] = {&receiver->GetGameObject(), nullptr};
    // Components on the collider's own object and on its body's object are both told, but just
    // once when these are the same object.
    if (ownBody && &ownBody->GetGameObject() != targets[0]) targets[1] = &ownBody->GetGameObject();

    Collision2D col;
    if (!trigger) {
        col.collider = other;
        col.otherCollider = receiver;
        col.rigidbody = otherBody;
        col.otherRigidbody = ownBody;
        col.gameObject = &other->GetGameObject();
        col.transform = &other->GetTransform();
        if (enter && data) {
            b2Vec2 rel = receiverIsA ? data->relativeVelocity : -data->relativeVelocity;
            col.relativeVelocity = FromB2(rel);
            // The manifold normal runs from a to b; each side sees it pointing at itself.
            Vec2 n = FromB2(receiverIsA ? -data->normal : data->normal);
            for (int i = 0; i < data->pointCount; ++i)
                col.contacts.push_back({FromB2(data->points[i]), n, data->separations[i]});
        } else {
            // On an exit there is no recorded contact, so the velocities are those the bodies have
            // now, in the same sense as on enter: the other seen from the receiver.
            col.relativeVelocity = Velocity(otherBody) - Velocity(ownBody);
        }
    }
    for (GameObject* target : targets) {
        if (!target) continue;
        Ref<GameObject> alive(target);
        // The size is read again each round and the object checked each time, because a handler
        // may add or remove components or destroy the object.
        for (size_t i = 0; alive && i < target->Components().size(); ++i) {
            Component* c = target->Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            if (trigger) {
                Guarded(*c, enter ? "OnTriggerEnter2D" : "OnTriggerExit2D", [&] {
                    if (enter)
                        PhysicsWorld::CallTriggerEnter(*c, *other);
                    else
                        PhysicsWorld::CallTriggerExit(*c, *other);
                });
            } else {
                Guarded(*c, enter ? "OnCollisionEnter2D" : "OnCollisionExit2D", [&] {
                    if (enter)
                        PhysicsWorld::CallCollisionEnter(*c, col);
                    else
                        PhysicsWorld::CallCollisionExit(*c, col);
                });
            }
        }
    }
}

}  // namespace physics_detail

// ---- the public face ------------------------------------------------------------------------

namespace {
GameObject* PickUnder(Runtime& runtime, Vec2 world) {
    PhysicsWorld* w = runtime.Physics();
    return w ? w->Pick(world) : nullptr;
}

// Accepts a layer number in range or a known name. Anything else gives -1 and, if error is set, a
// message quoting the value.
int LayerByNameOrNumber(const nlohmann::json& v, std::string* error) {
    if (v.is_number_integer()) {
        int l = v.get<int>();
        if (l >= 0 && l < kLayerCount) return l;
    } else if (v.is_string()) {
        int l = LayerFromName(v.get<std::string>());
        if (l >= 0) return l;
    }
    if (error) *error = "unknown layer " + v.dump();
    return -1;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& rt)
    : runtime(rt), world(std::make_unique<physics_detail::World>(*this, rt)) {
    if (rt.Templates().Exists("Settings/Physics")) {
        if (auto text = rt.Templates().ReadText("Settings/Physics")) {
            std::string error;
            if (!LoadSettings(*text, &error)) Log::Error("[Physics] Settings/Physics.json: " + error);
        }
    }
    // The picker is a plain function that asks the runtime for its physics on each call, so it
    // holds no pointer to this object and returns null when there is no physics.
    rt.GetInput().SetPicker(&PickUnder);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    world->Step(dt);
}

// Reads everything into a fresh PhysicsSettings and takes it over only at the end, so a bad file
// leaves the current settings in force. Keys that are absent get the defaults, not the present
// values.
bool PhysicsWorld::LoadSettings(std::string_view text, std::string* error) {
    using Json = nlohmann::json;
    // The last argument turns exceptions off; bad text gives a discarded value instead, tested
    // below.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    std::string local;
    // Lets the code below write messages without asking each time whether the caller wanted one.
    std::string* err = error ? error : &local;
    if (j.is_discarded() || !j.is_object()) {
        *err = "not a JSON object";
        return false;
    }
    PhysicsSettings s;
    if (auto g = j.find("gravity"); g != j.end()) {
        if (!g->is_array() || g->size() != 2 || !(*g)[0].is_number() || !(*g)[1].is_number()) {
            *err = "gravity: expected 2 numbers";
            return false;
        }
        s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
    }
    for (auto [key, dst] : {std::pair{"velocityIterations", &s.velocityIterations},
                            {"positionIterations", &s.positionIterations}}) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_number_integer() || it->get<int>() < 1) {
                *err = std::string(key) + ": expected a positive whole number";
                return false;
            }
            *dst = it->get<int>();
        }
    }
    for (auto [key, dst] : {std::pair{"queriesHitTriggers", &s.queriesHitTriggers},
                            {"autoSyncTransforms", &s.autoSyncTransforms}}) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_boolean()) {
                *err = std::string(key) + ": expected true or false";
                return false;
            }
            *dst = it->get<bool>();
        }
    }
    std::vector<std::pair<int, std::string>> names;
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            *err = "layers: expected {\"number\": \"name\"}";
            return false;
        }
        for (auto& [k, v] : it->items()) {
            char* end = nullptr;
            long n = std::strtol(k.c_str(), &end, 10);
            // The whole key must be a number: text left over after it, as in "3a", makes *end
            // non-zero and is refused.
            if (k.empty() || *end || n < 0 || n >= kLayerCount || !v.is_string()) {
                *err = "layers: bad entry \"" + k + "\"";
                return false;
            }
            names.emplace_back(static_cast<int>(n), v.get<std::string>());
        }
    }
    // Names first, so the ignore list can use them.
    std::vector<std::string> oldNames;
    // Layer names live outside the settings object and take effect at once, so each failing return
    // from here on calls restore before it leaves.
    for (auto& [n, name] : names) {
        oldNames.push_back(LayerToName(n));
        SetLayerName(n, name);
    }
    auto restore = [&] {
        for (size_t i = 0; i < names.size(); ++i) SetLayerName(names[i].first, oldNames[i]);
    };
    if (auto it = j.find("ignore"); it != j.end()) {
        if (!it->is_array()) {
            *err = "ignore: expected a list of layer pairs";
            restore();
            return false;
        }
        for (auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2) {
                *err = "ignore: expected pairs like [\"Default\", \"Water\"], got " + pair.dump();
                restore();
                return false;
            }
            auto side = [&](const Json& v, uint32_t& bits) {
                // A star stands for all layers by setting all 32 bits; a single layer sets just
                // its own.
                if (v.is_string() && v.get<std::string>() == "*") {
                    bits = 0xFFFFFFFFu;
                    return true;
                }
                int l = LayerByNameOrNumber(v, err);
                if (l < 0) return false;
                bits = 1u << l;
                return true;
            };
            uint32_t a = 0, b = 0;
            if (!side(pair[0], a) || !side(pair[1], b)) {
                *err = "ignore: " + *err;
                restore();
                return false;
            }
            // Clears the bit on both sides so the masks stay symmetrical. The pair [0, 4] gives a
            // = 1 and b = 16: layer 0 loses bit 4 and layer 4 loses bit 0.
            for (int x = 0; x < kLayerCount; ++x) {
                if (a & (1u << x)) s.collisionMask[x] &= ~b;
                if (b & (1u << x)) s.collisionMask[x] &= ~a;
            }
        }
    }
    world->settings = s;
    world->b2w.SetGravity(physics_detail::ToB2(s.gravity));
    // Asks Box2D to test existing contacts against the new masks, which it does in the next step.
    // Otherwise layers that were already touching would go on colliding.
    for (b2Body* b = world->b2w.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    return true;
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return world->settings;
}
Vec2 PhysicsWorld::Gravity() const {
    return world->settings.gravity;
}
// Gravity is held twice, here and in the Box2D world, and both must change together.
void PhysicsWorld::SetGravity(Vec2 g) {
    world->settings.gravity = g;
    world->b2w.SetGravity(physics_detail::ToB2(g));
}

// Writes the bit in both layers' masks, because ShouldCollide reads only one of them and Box2D
// decides which fixture comes first. Layers out of range are left alone.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& m = world->settings.collisionMask;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Pairs already touching are dropped (or found) at the next step.
    for (b2Body* body = world->b2w.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// Layers out of range count as not ignored, in line with ShouldCollide, which lets them collide.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return !((world->settings.collisionMask[a] >> b) & 1u);
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return LayerMask{0};
    return LayerMask{world->settings.collisionMask[layer]};
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return world->settings.queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool v) {
    world->settings.queriesHitTriggers = v;
}
void PhysicsWorld::SyncTransforms() {
    world->SyncTransforms();
}
int PhysicsWorld::BodyCount() const {
    return world->Bodies();
}
int PhysicsWorld::ContactCount() const {
    return world->ContactPairs();
}

void PhysicsWorld::CallCollisionEnter(Component& c, const Collision2D& col) {
    c.OnCollisionEnter2D(col);
}
void PhysicsWorld::CallCollisionExit(Component& c, const Collision2D& col) {
    c.OnCollisionExit2D(col);
}
void PhysicsWorld::CallTriggerEnter(Component& c, Collider2D& other) {
    c.OnTriggerEnter2D(other);
}
void PhysicsWorld::CallTriggerExit(Component& c, Collider2D& other) {
    c.OnTriggerExit2D(other);
}

// Null when no runtime is current or it has no physics, so callers must check.
PhysicsWorld* Physics2D::World() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->Physics() : nullptr;
}

}  // namespace engine
