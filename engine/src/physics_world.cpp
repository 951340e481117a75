// The world's life and its step: transforms to bodies, the solver, bodies to transforms, contacts.
#include <cmath>

#include "engine/runtime.h"
#include "physics_internal.h"

namespace engine {
namespace physics_detail {

float AngleOf(const Quat& q) {
    Vec3 r = q * Vec3{1, 0, 0};
    return std::atan2(r.y, r.x);
}

World* WorldOf(const Component& c) {
    PhysicsWorld* w = c.GetGameObject().GetRuntime().Physics();
    return w ? &w->Internal() : nullptr;
}

World::World(PhysicsWorld& owner, Runtime& runtime) : b2w(b2Vec2(0, -9.81f)), owner(owner), runtime(runtime) {
    b2w.SetContactListener(this);
    b2w.SetContactFilter(this);
    b2w.SetDestructionListener(this);
    b2BodyDef def;
    ground = b2w.CreateBody(&def);
}

World::~World() {
    // Normally every component has left by now (the run disables them all first). Any still here
    // hold handles into this world: make them read as none, and take the world's marks off the
    // transforms so that a world made after this one hears of them afresh.
    for (ObjectId id : moved)
        if (auto* g = static_cast<GameObject*>(Object::Find(id))) g->GetTransform().physicsHeard = false;
    colliders.ForEach([](ColliderHandle, ColliderState& cs) {
        Watch(cs.collider->GetGameObject(), false);
        cs.collider->state = {};
    });
    bodies.ForEach([](BodyHandle, BodyState& b) {
        Watch(*b.object, false);
        if (b.rigidbody) b.rigidbody->state = {};
    });
    joints.ForEach([](JointHandle, JointState& j) { j.joint->state = {}; });
    b2w.SetDestructionListener(nullptr);
    b2w.SetContactListener(nullptr);
}

// ---- the active list ------------------------------------------------------------------------

void World::List(BodyState& b) {
    if (b.active || b.body->GetType() == b2_staticBody) return;
    b.active = true;
    active.push_back(b.self);
}

void World::Track(BodyState& b) {
    if (!b.active && b.body->IsAwake()) List(b);
}

void World::Wake(BodyState& b) {
    b.body->SetAwake(true);
    Track(b);
}

// ---- the step -------------------------------------------------------------------------------

void World::Step(float dt) {
    SyncTransforms();
    PreStep(dt);
    b2w.Step(dt, settings.velocityIterations, settings.positionIterations);
    PostStep(dt);
    ProcessContacts();
}

void World::PreStep(float dt) {
    const float inv = dt > 0 ? 1.0f / dt : 0.0f;
    for (BodyHandle h : active) {
        BodyState* b = Body(h);
        if (!b || !b->rigidbody) continue;
        const int cons = b->constraints;
        if (!b->moving && !b->rotating && !(cons & RigidbodyConstraints2D::FreezePosition)) continue;
        b2Body* body = b->body;
        if (body->GetType() == b2_staticBody) continue;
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
        if (cons & RigidbodyConstraints2D::FreezePosition) {
            b2Vec2 v = body->GetLinearVelocity();
            if (cons & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
            if (cons & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
            body->SetLinearVelocity(v);
        }
    }
}

void World::PostStep(float dt) {
    // With many bodies on the move, one pass over Box2D's own list is cheaper than walking out
    // through everybody's contacts; it sees the bodies awake after the step (see ListNeighbours).
    if (active.size() * 4 >= bodies.Count() && dt < b2_timeToSleep)
        FollowAll();
    else
        FollowActive();
}

void World::FollowActive() {
    // The list grows while it is walked: bodies the solver woke join it behind the ones that
    // woke them.
    for (size_t i = 0; i < active.size(); ++i) {
        BodyState* b = Body(active[i]);
        if (!b) continue;
        FollowSolver(*b);
        ListNeighbours(*b);
    }
    // What stays is what the solver will move next time; the rest has come to rest.
    std::erase_if(active, [&](BodyHandle h) {
        BodyState* b = Body(h);
        if (!b) return true;
        if (StaysActive(*b->body)) return false;
        b->active = false;
        return true;
    });
}

void World::FollowAll() {
    std::vector<BodyHandle> still;
    still.reserve(active.size());
    for (b2Body* body = b2w.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) continue;
        BodyState* b = BodyOf(body);
        // Awake now, or listed before the step and fallen asleep in it.
        if (!b || (!body->IsAwake() && !b->active)) continue;
        FollowSolver(*b);
        b->active = StaysActive(*body);
        if (b->active) still.push_back(b->self);
    }
    // A body made static while listed was passed over above; it is off the list now.
    for (BodyHandle h : active)
        if (BodyState* b = Body(h); b && b->body->GetType() == b2_staticBody) b->active = false;
    active.swap(still);
}

bool World::StaysActive(const b2Body& body) {
    return body.IsAwake() && body.IsEnabled() && body.GetType() != b2_staticBody;
}

void World::FollowSolver(BodyState& b) {
    if (!b.rigidbody) return;
    b2Body* body = b.body;
    if (b.moving) {
        body->SetLinearVelocity(b.keptVelocity);
        b.moving = false;
    }
    if (b.rotating) {
        body->SetAngularVelocity(b.keptAngular);
        b.rotating = false;
    }
    b2Vec2 p = body->GetPosition();
    float a = body->GetAngle();
    if (const int cons = b.constraints; cons & RigidbodyConstraints2D::FreezePosition) {
        // The solver may still nudge a frozen axis through contacts: put it back.
        b2Vec2 fixed = p;
        b2Vec2 v = body->GetLinearVelocity();
        if (cons & RigidbodyConstraints2D::FreezePositionX) fixed.x = b.lock.x, v.x = 0;
        if (cons & RigidbodyConstraints2D::FreezePositionY) fixed.y = b.lock.y, v.y = 0;
        if (fixed.x != p.x || fixed.y != p.y) {
            body->SetTransform(fixed, a);
            p = fixed;
        }
        body->SetLinearVelocity(v);
    }
    if (p.x == b.bodyPosition.x && p.y == b.bodyPosition.y && a == b.bodyAngle) return;
    WriteTransform(b, p, a);
}

// Box2D wakes a sleeping body that touches an awake one (or hangs on a joint from it) and solves
// it with the rest of the island, telling nobody. Walking out from every body on the list through
// touching contacts and joints finds them all. Such a body is still awake after the step, since
// its sleep timer starts again from nothing, unless one step is longer than Box2D's time to
// sleep: then the whole island may have moved and dozed off again, and only its pose tells.
void World::ListNeighbours(BodyState& b) {
    auto consider = [&](b2Body* other) {
        if (other->GetType() == b2_staticBody) return;
        BodyState* o = BodyOf(other);
        if (!o || o->active) return;
        const b2Vec2 p = other->GetPosition();
        if (other->IsAwake() || p.x != o->bodyPosition.x || p.y != o->bodyPosition.y ||
            other->GetAngle() != o->bodyAngle)
            List(*o);
    };
    for (b2ContactEdge* ce = b.body->GetContactList(); ce; ce = ce->next) {
        const b2Contact* c = ce->contact;
        if (c->IsTouching() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor())
            consider(ce->other);
    }
    for (b2JointEdge* je = b.body->GetJointList(); je; je = je->next) consider(je->other);
}

void World::WriteTransform(BodyState& b, b2Vec2 p, float a) {
    Transform& t = b.object->GetTransform();
    // The world's own write is no news to the world; what hangs below the object moved with it.
    const bool heard = t.physicsHeard;
    t.physicsHeard = true;
    t.SetPosition({p.x, p.y, b.syncedPosition.z});
    if (a != b.bodyAngle)
        t.SetRotation(Quat::AngleAxis((a - b.baseAngle) * kRad2Deg, {0, 0, 1}) * b.baseRotation);
    t.physicsHeard = heard;
    for (Transform* child : t.children) child->Changed();
    b.syncedPosition = t.Position();
    b.syncedRotation = t.Rotation();
    b.bodyPosition = p;
    b.bodyAngle = a;
}

}  // namespace physics_detail
}  // namespace engine
