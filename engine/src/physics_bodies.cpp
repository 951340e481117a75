// Bodies: made when a Rigidbody2D (or a collider without one) enters the world, kept matching the
// component's settings, and gone with it.
#include <algorithm>

#include "engine/log.h"
#include "physics_internal.h"

namespace engine::physics_detail {

namespace {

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

}  // namespace

void World::Watch(GameObject& object, bool on) {
    for (Transform* t = &object.GetTransform(); t; t = t->parent) {
        if (on)
            ++t->physicsBelow;
        else if (t->physicsBelow > 0)
            --t->physicsBelow;
    }
}

BodyState& World::MakeBody(GameObject& object, Rigidbody2D* rb, ColliderHandle sole) {
    const BodyHandle h = bodies.Make();
    BodyState& b = *Body(h);
    b.self = h;
    b.rigidbody = rb;
    b.sole = sole;
    b.object = &object;
    Transform& t = object.GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    float angle = AngleOf(q);
    b2BodyDef def;
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.userData.pointer = Pack(h);
    if (rb) {
        def.type = ToB2(rb->bodyType);
        def.linearVelocity = physics_detail::ToB2(rb->velocity);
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
    b.body = b2w.CreateBody(&def);
    b.syncedPosition = p;
    b.syncedRotation = q;
    b.baseRotation = q;
    b.baseAngle = angle;
    b.bodyPosition = def.position;
    b.bodyAngle = angle;
    b.lock = def.position;
    b.constraints = rb ? rb->constraints : 0;
    Watch(object, true);
    Track(b);
    return b;
}

void World::DestroyBody(BodyState& b) {
    Watch(*b.object, false);
    b2w.DestroyBody(b.body);
    bodies.Drop(b.self);
}

void World::AddBody(Rigidbody2D& rb) {
    if (Body(rb.state)) return;
    GameObject& go = rb.GetGameObject();
    if (liveBodies.count(&go)) {
        Log::Warning("[Physics] " + go.Name() + " has a second Rigidbody2D; only the first one moves it");
        return;
    }
    BodyState& b = MakeBody(go, &rb, {});
    rb.state = b.self;
    liveBodies[&go] = b.self;
    // Colliders at or below this object that rode on a body farther up (or on their own) move here.
    for (Collider2D* c : go.GetComponentsInChildren<Collider2D>()) {
        ColliderState* cs = Collider(c->state);
        if (!cs) continue;
        BodyState* want = Resolve(*cs);
        if (want != BodyOf(*cs)) Attach(*cs, want);
    }
    ApplyMass(b);
}

void World::RemoveBody(Rigidbody2D& rb) {
    BodyState* b = Body(rb.state);
    rb.state = {};
    if (!b) return;
    rb.velocity = FromB2(b->body->GetLinearVelocity());
    rb.angularVelocity = b->body->GetAngularVelocity() * kRad2Deg;
    // When the object itself goes, everything riding on the body goes with it; otherwise the
    // colliders move to the next body up (or one of their own).
    const bool going = !rb.GetGameObject().ActiveInHierarchy();
    std::vector<Exit> exits;
    const std::vector<ColliderHandle> riders = b->colliders;
    for (ColliderHandle h : riders) {
        ColliderState* cs = Collider(h);
        if (!cs) continue;
        if (going || !cs->collider->IsActiveAndEnabled()) DropPairs(*cs, exits);
        DestroyFixtures(*cs);
        cs->body = {};
    }
    b->colliders.clear();
    liveBodies.erase(&rb.GetGameObject());
    DestroyBody(*b);
    for (ColliderHandle h : riders) {
        ColliderState* cs = Collider(h);
        if (!cs || cs->body) continue;
        if (!going && cs->collider->IsActiveAndEnabled())
            Attach(*cs, Resolve(*cs));
        else
            MarkCollider(*cs);  // leaves soon, or finds a body at the next sync
    }
    SendExits(exits);
}

void World::RefreshBody(Rigidbody2D& rb) {
    BodyState* b = Body(rb.state);
    if (!b) return;
    b2Body* body = b->body;
    if (body->GetType() != ToB2(rb.bodyType)) {
        body->SetType(ToB2(rb.bodyType));
        if (rb.bodyType != RigidbodyType2D::Static) body->SetAwake(true);
        // SetType drops the body's contacts and Box2D would find them again only a step later,
        // leaving the body unsupported for a step (and an exit and enter for nothing). New
        // fixtures are paired at the start of the next step, within the same batch.
        for (ColliderHandle h : b->colliders)
            if (ColliderState* cs = Collider(h)) {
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
    b->lock = body->GetPosition();
    b->constraints = rb.constraints;
    ApplyMass(*b);
    Track(*b);
}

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
        float aboutCenter = (total.I - total.mass * b2Dot(out.center, out.center)) * (target / total.mass);
        out.I = std::max(aboutCenter, target * 1e-4f) + target * b2Dot(out.center, out.center);
    } else {
        out.center.SetZero();
        out.I = target * 0.1f;
    }
    body->SetMassData(&out);
}

void World::TeleportBody(BodyState& b, b2Vec2 position, float angle, bool writeTransform) {
    b.body->SetTransform(position, angle);
    Wake(b);
    b.lock = position;
    Transform& t = b.object->GetTransform();
    if (writeTransform) {
        b.syncedPosition.z = t.Position().z;  // the depth stays wherever code last put it
        WriteTransform(b, position, angle);
        return;
    }
    b.syncedPosition = t.Position();
    b.syncedRotation = t.Rotation();
    b.baseRotation = b.syncedRotation;
    b.baseAngle = angle;
    b.bodyPosition = position;
    b.bodyAngle = angle;
}

BodyState* World::LiveBodyAbove(const GameObject& object) {
    if (liveBodies.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto it = liveBodies.find(o); it != liveBodies.end()) return Body(it->second);
    return nullptr;
}

}  // namespace engine::physics_detail
