// Keeping bodies in step with the transforms code moved. Only what changed is looked at: a
// transform at or above a body or collider tells the world when it changes (Transform::Changed),
// and the world looks at what hangs below it before the next step or query.
#include <cmath>

#include "engine/runtime.h"
#include "physics_internal.h"

namespace engine {

// Defined here rather than with the rest of Transform: it is the physics world's ear.
void Transform::TellPhysics() {
    physicsHeard = true;
    if (PhysicsWorld* w = owner->GetRuntime().Physics()) w->Internal().NoteMoved(*this);
}

namespace physics_detail {

namespace {

bool MapDiffers(const float a[6], const float b[6]) {
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f * (1.0f + std::fabs(b[i]))) return true;
    for (int i = 4; i < 6; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f) return true;
    return false;
}

}  // namespace

void World::NoteMoved(Transform& t) {
    moved.push_back(t.Owner().Id());
}

void World::MarkBody(BodyState& b) {
    if (b.poseDirty) return;
    b.poseDirty = true;
    dirtyBodies.push_back(b.self);
}

void World::MarkCollider(ColliderState& cs) {
    if (cs.dirty) return;
    cs.dirty = true;
    dirtyColliders.push_back(cs.self);
}

void World::MarkMass(BodyState& b) {
    if (b.massDirty) return;
    b.massDirty = true;
    massDirty.push_back(b.self);
}

void World::Loosen(JointState& js) {
    if (js.loose) return;
    js.loose = true;
    looseJoints.push_back(js.self);
}

void World::MarkBelow(Transform& t) {
    if (t.physicsBelow == 0) return;
    GameObject& g = t.Owner();
    if (auto it = liveBodies.find(&g); it != liveBodies.end())
        if (BodyState* b = Body(it->second)) MarkBody(*b);
    for (const auto& c : g.Components()) {
        auto* collider = dynamic_cast<Collider2D*>(c.get());
        if (!collider) continue;
        ColliderState* cs = Collider(collider->state);
        if (!cs) continue;
        MarkCollider(*cs);
        // A collider's own static body follows the collider's transform.
        if (BodyState* b = BodyOf(*cs); b && b->sole == cs->self) MarkBody(*b);
    }
    for (Transform* child : t.children) MarkBelow(*child);
}

void World::FollowTransform(BodyState& b) {
    Transform& t = b.object->GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    if (p == b.syncedPosition && q == b.syncedRotation) return;
    float angle = AngleOf(q);
    b.body->SetTransform({p.x, p.y}, angle);
    b.syncedPosition = p;
    b.syncedRotation = q;
    b.baseRotation = q;
    b.baseAngle = angle;
    b.bodyPosition.Set(p.x, p.y);
    b.bodyAngle = angle;
    b.lock.Set(p.x, p.y);
    Stir(b);
}

void World::Stir(BodyState& b) {
    if (b.body->GetType() == b2_staticBody)
        WakeAround(b);
    else
        Wake(b);
}

// Box2D leaves a sleeping body asleep when a static one is moved from under it or into it, so
// whatever touched it where it was, or overlaps it where it is now, wakes: everything its layer
// meets, that is, so a moved trigger on a layer of its own disturbs nobody.
void World::WakeAround(BodyState& b) {
    struct Overlaps final : b2QueryCallback {
        World* world;
        b2Fixture* mine;
        bool ReportFixture(b2Fixture* f) override {
            if (world->ShouldCollide(mine, f))
                if (BodyState* o = world->BodyOf(f->GetBody())) world->Wake(*o);
            return true;
        }
    } query;
    query.world = this;
    for (b2ContactEdge* ce = b.body->GetContactList(); ce; ce = ce->next)
        if (BodyState* o = BodyOf(ce->other)) Wake(*o);
    for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
        query.mine = f;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) b2w.QueryAABB(&query, f->GetAABB(i));
    }
}

// A collider can change body (it moved under another one), layer, or shape (scale, a moved child).
void World::Recheck(ColliderState& cs) {
    BodyState* body = BodyOf(cs);
    if (!body) {
        Attach(cs, Resolve(cs));
        return;
    }
    GameObject& go = cs.collider->GetGameObject();
    BodyState* want = LiveBodyAbove(go);
    BodyState* have = body->rigidbody ? body : nullptr;
    if (want != have) {
        Attach(cs, want);
        return;
    }
    if (go.Layer() != cs.layer) {
        cs.layer = go.Layer();
        Refilter(cs);
        Stir(*body);
    }
    // The body already matches its transform here (followed just now, or written after the last
    // step), so its pose stands in for the transform's frame.
    float m[6];
    ComputeMap(cs, body->body->GetPosition(), body->body->GetAngle(), m);
    if (MapDiffers(m, cs.map)) {
        DestroyFixtures(cs);
        BuildFixtures(cs);
        Stir(*body);
    }
}

void World::SyncTransforms() {
    if (!moved.empty()) {
        std::vector<ObjectId> list;
        list.swap(moved);
        for (ObjectId id : list) {
            auto* g = static_cast<GameObject*>(Object::Find(id));
            if (!g) continue;
            g->GetTransform().physicsHeard = false;
            MarkBelow(g->GetTransform());
        }
    }
    // Bodies first: a collider's shape is measured against its body's pose.
    if (!dirtyBodies.empty()) {
        std::vector<BodyHandle> list;
        list.swap(dirtyBodies);
        for (BodyHandle h : list)
            if (BodyState* b = Body(h)) {
                b->poseDirty = false;
                FollowTransform(*b);
            }
    }
    if (!dirtyColliders.empty()) {
        std::vector<ColliderHandle> list;
        list.swap(dirtyColliders);
        for (ColliderHandle h : list)
            if (ColliderState* cs = Collider(h)) {
                cs->dirty = false;
                Recheck(*cs);
            }
    }
    if (!massDirty.empty()) {
        std::vector<BodyHandle> list;
        list.swap(massDirty);
        for (BodyHandle h : list)
            if (BodyState* b = Body(h); b && b->massDirty) ApplyMass(*b);
    }
    if (!looseJoints.empty()) {
        std::vector<JointHandle> list;
        list.swap(looseJoints);
        for (JointHandle h : list) {
            JointState* js = Joint(h);
            if (!js) continue;
            js->loose = false;
            if (!js->b2joint) MakeJoint(*js);
            if (!js->b2joint) Loosen(*js);
        }
    }
}

}  // namespace physics_detail
}  // namespace engine
