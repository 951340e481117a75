// The solver's bookkeeping: particles coming and going, their transforms, and the contact calls.
#include <algorithm>
#include <cmath>

#include "call_out.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "particles_internal.h"

namespace engine::particles_detail {

namespace {

// Fills the hole at `to` with the last element and drops the tail, so removal takes constant time
// but order is not kept. The vector must not be empty; when `to` is the last index this is just a
// pop.
template <class T>
void MoveLast(std::vector<T>& v, int to) {
    v[size_t(to)] = v.back();
    v.pop_back();
}

// The hexagonal lattice a liquid settles into, as its particles feel it at the given reach.
float LatticeDensity(float reach) {
    float rho = 0;
    // Neighbours sit 1 apart, and four rows each way take in every point nearer than 4, the
    // largest reach MaterialIndex lets through. At reach 2 the six at distance 1 give 6 * 0.25 =
    // 1.5, the six at 1.73 add about 0.11, and those at exactly 2 add nothing.
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            if (i == 0 && j == 0) continue;
            const float dx = i + 0.5f * j, dy = j * 0.8660254f;
            const float q = std::sqrt(dx * dx + dy * dy) / reach;
            if (q < 1) rho += (1 - q) * (1 - q);
        }
    return rho;
}

}  // namespace

// The physics pointer is used only while the runtime still hands out the same one; otherwise it
// may already be gone.
Solver::~Solver() {
    if (physics && runtime && runtime->Physics() == physics) physics->RemoveSolver(this);
}

// Can run a second time: Add calls it again when physics turns up after the first particle. The
// step hook is added on the first call only, or impulses would be applied twice in a step.
void Solver::Bind(Runtime& rt) {
    const bool first = !runtime;
    runtime = &rt;
    physics = rt.Physics();
    if (physics) physics->AddSolver(this);
    if (first) {
        Runtime* owner = &rt;
        rt.AddFixedStepHook([owner] { BeforePhysicsStep(*owner); });
    }
}

void Solver::BeforePhysicsStep(Runtime& rt) {
    // Found again every time: the hook outlives the world, which goes with the run's state.
    if (ParticleWorld* w = ParticleWorld::Find(rt)) w->Internal().ApplyImpulses();
}

// Groups are numbered in the order their tags are first seen, and `sameTagReported` grows
// alongside so that a group number indexes both.
int Solver::TagGroup(const std::string& tag) {
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == tag) return int(i);
    tags.push_back(tag);
    sameTagReported.push_back(0);
    return int(tags.size() - 1);
}

int Solver::StyleIndex(const std::string& style) {
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i] == style) return int(i);
    styles.push_back(style);
    return int(styles.size() - 1);
}

int Solver::MaterialIndex(const ParticleMaterial& m) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].m == m) return int(i);
    MaterialData d;
    d.m = m;
    d.m.spacing = std::max(m.spacing, 0.1f);
    // Reach has to stay above 1, the distance to the nearest neighbours: at 1 or less no neighbour
    // would count and the rest density would be zero.
    d.m.reach = std::clamp(m.reach, 1.05f, 4.0f);
    // Taken from the clamped reach, not the one asked for, so it agrees with the reach stored
    // beside it.
    d.restDensity = LatticeDensity(d.m.reach);
    materials.push_back(d);
    return int(materials.size() - 1);
}

// A tag not seen before gets its group here, so the choice can be made before any particle carries
// the tag.
void Solver::ReportSameTag(std::string_view tag, bool report) {
    sameTagReported[size_t(TagGroup(std::string(tag)))] = report ? 1 : 0;
}

// ---- particles --------------------------------------------------------------------------------

void Solver::Add(ParticleBody2D& b) {
    // A body that already has a slot is left alone, so adding twice does no harm.
    if (b.slot >= 0) return;
    if (!runtime) Bind(b.GetGameObject().GetRuntime());
    if (!physics && runtime->Physics()) Bind(*runtime);
    GameObject& go = b.GetGameObject();
    Transform& t = go.GetTransform();
    const Vec3 p = t.Position();
    const int s = Count();
    b.slot = s;
    b.solver = this;
    // From here each per-particle array grows by one, keeping index `s` the same particle in all
    // of them. An array added here must also be moved in SwapRemove.
    x.push_back(p.x);
    y.push_back(p.y);
    px.push_back(p.x);
    py.push_back(p.y);
    vx.push_back(b.velocity.x);
    vy.push_back(b.velocity.y);
    ivx.push_back(b.velocity.x);
    ivy.push_back(b.velocity.y);
    fx.push_back(0);
    fy.push_back(0);
    // Placeholders until Refresh and Attach fill in the real values; 0.05 stays as the radius of a
    // particle without a solid collider.
    radius.push_back(0.05f);
    mass.push_back(1);
    invMass.push_back(1);
    gravity.push_back(1);
    damping.push_back(0);
    triggerRadius.push_back(0);
    materialOf.push_back(0);
    styleOf.push_back(0);
    groupOf.push_back(0);
    layerOf.push_back(0);
    moving.push_back(1);
    exposed.push_back(1);
    supported.push_back(0);
    bodies.push_back(&b);
    solids.push_back(nullptr);
    triggers.push_back(nullptr);
    // Records the transform as it stands, so the next ReadTransforms does not take it for a move.
    sync.push_back({&go, t.Parent(), t.LocalPosition(), t.LocalScale()});
    Refresh(b);
    // Colliders that were enabled before their body came in were turned away by Attach, so they
    // are picked up now. `Body()` is compared because a child may belong to another particle
    // nested below this one.
    for (ParticleCollider2D* c : go.GetComponentsInChildren<ParticleCollider2D>())
        if (!c->attached && c->IsActiveAndEnabled() && c->Body() == &b) Attach(*c);
    ++generation;
}

// The slot is checked against `bodies` as well, so a body that is not in this solver is ignored.
void Solver::Remove(ParticleBody2D& b) {
    const int s = b.slot;
    if (s < 0 || s >= Count() || bodies[size_t(s)] != &b) return;
    // Handed back to the component, so a particle that is added again starts with the velocity it
    // left with.
    b.velocity = Velocity(s);
    // Noted before SwapRemove, after which slot `s` belongs to another particle or no longer
    // exists.
    ParticleCollider2D* own[2] = {solids[size_t(s)], triggers[size_t(s)]};
    for (ParticleCollider2D* c : own)
        if (c) c->attached = false;
    SwapRemove(s);
    b.slot = -1;
    b.solver = nullptr;
    ++generation;
    // Those it touched hear it leave now, as with any collider that leaves the world.
    for (ParticleCollider2D* c : own)
        if (c) DropContactsOf(c->Id(), true);
}

// The last particle takes over slot `s`. With five particles, removing slot 1 moves the one in
// slot 4 to slot 1 and leaves four, so slot numbers must not be held across a removal.
void Solver::SwapRemove(int s) {
    const int last = Count() - 1;
    auto move = [&](auto& v) { MoveLast(v, s); };
    move(x), move(y), move(px), move(py), move(vx), move(vy), move(ivx), move(ivy), move(fx), move(fy);
    move(radius), move(mass), move(invMass), move(gravity), move(damping), move(triggerRadius);
    move(materialOf), move(styleOf), move(groupOf), move(layerOf), move(moving), move(exposed);
    move(supported), move(bodies), move(solids), move(triggers), move(sync);
    // `bodies[s]` is already the one that moved in. When the last slot was removed, that index is
    // past the end and must not be read.
    if (s != last) bodies[size_t(s)]->slot = s;
}

void Solver::Attach(ParticleCollider2D& c) {
    if (c.attached) return;
    ParticleBody2D* b = c.Body();
    if (!b) {
        Log::Warning("[Particles] " + c.GetGameObject().Name() +
                     " has a ParticleCollider2D but no ParticleBody2D on it or above it");
        return;
    }
    // A body that is not in yet is no error: Add looks for its colliders when it enters.
    if (b->slot < 0 || b->solver != this) return;  // the body takes it when it comes in
    const size_t s = size_t(b->slot);
    auto& place = c.IsTrigger() ? triggers[s] : solids[s];
    if (place && place != &c) {
        Log::Warning(std::string("[Particles] ") + b->GetGameObject().Name() + " has a second " +
                     (c.IsTrigger() ? "trigger" : "solid") + " particle collider; only the first counts");
        return;
    }
    place = &c;
    c.attached = true;
    // Zero means no serial yet. Once given, the serial is kept when the collider is detached and
    // attached again.
    if (c.serial == 0) c.serial = ++nextSerial;
    RefreshShape(*b);
}

// Looks the collider up by pointer in all slots instead of asking it for its body, so it is found
// even if the hierarchy has changed since it was attached.
void Solver::Detach(ParticleCollider2D& c) {
    if (!c.attached) return;
    c.attached = false;
    for (size_t s = 0; s < solids.size(); ++s) {
        if (solids[s] == &c) {
            // Cleared before RefreshShape, which then falls back to the default radius and
            // recomputes an automatic mass.
            solids[s] = nullptr;
            RefreshShape(*bodies[s]);
        }
        if (triggers[s] == &c) {
            triggers[s] = nullptr;
            RefreshShape(*bodies[s]);
        }
    }
    // Comes last because exit handlers may run game code, which should find the collider already
    // out of its slot.
    DropContactsOf(c.Id(), true);
}

// The scale above the particle only, from the parent last recorded in `sync`; RefreshShape
// multiplies in the particle's own scale. Without a parent it is 1.
float Solver::WorldScale(int s) const {
    const Sync& k = sync[size_t(s)];
    float parentScale = 1;
    if (k.parent) {
        const Vec3 ls = k.parent->LossyScale();
        parentScale = std::max(std::fabs(ls.x), std::fabs(ls.y));
    }
    return parentScale;
}

float Solver::AutoMass(int s) const {
    const ParticleCollider2D* c = solids[size_t(s)];
    const float density = c ? c->Density() : 1.0f;
    const float r = radius[size_t(s)];
    // Density times the circle's area: radius 0.05 at density 1 gives about 0.00785. The floor
    // keeps the inverse mass finite for tiny or zero densities.
    return std::max(density * kPi * r * r, 1e-6f);
}

void Solver::RefreshShape(ParticleBody2D& b) {
    const int s = b.slot;
    if (s < 0) return;
    const float parent = WorldScale(s);
    auto sizeOf = [&](const ParticleCollider2D* c) {
        if (!c) return 0.0f;
        // A circle stays round: the larger scale wins, down from the particle to the collider.
        float k = parent;
        // Climbs from the collider through the particle and stops before the parent, whose scale
        // is already in `k`. Parent scale 2, particle scale (1, 3), collider child scale 0.5 and
        // radius 0.1 give 2 * 3 * 0.5 * 0.1 = 0.3.
        for (const Transform* t = &c->GetTransform(); t && t != sync[size_t(s)].parent; t = t->Parent()) {
            const Vec3 ls = t->LocalScale();
            k *= std::max(std::fabs(ls.x), std::fabs(ls.y));
        }
        return std::fabs(c->Radius()) * k;
    };
    const float r = sizeOf(solids[size_t(s)]);
    // A solid radius is never left at zero, whereas a trigger radius of zero simply means no
    // trigger.
    radius[size_t(s)] = r > 1e-4f ? r : 0.05f;
    triggerRadius[size_t(s)] = sizeOf(triggers[size_t(s)]);
    sync[size_t(s)].localScale = b.GetTransform().LocalScale();
    // An automatic mass depends on the radius just set, so it must be worked out again. Refresh
    // does not call back here, so the two cannot loop.
    if (b.useAutoMass) Refresh(b);
}

void Solver::Refresh(ParticleBody2D& b) {
    const int s = b.slot;
    if (s < 0) return;
    const size_t i = size_t(s);
    GameObject& go = b.GetGameObject();
    moving[i] = b.bodyType == RigidbodyType2D::Dynamic ? 1 : 0;
    mass[i] = b.useAutoMass ? AutoMass(s) : std::max(b.mass, 1e-6f);
    // A body that is not dynamic gets inverse mass zero and loses its velocity, so it starts from
    // rest if it is made dynamic later.
    invMass[i] = moving[i] ? 1.0f / mass[i] : 0.0f;
    if (!moving[i]) vx[i] = vy[i] = 0;
    gravity[i] = b.gravityScale;
    damping[i] = std::max(b.drag, 0.0f);
    materialOf[i] = uint16_t(MaterialIndex(b.material));
    styleOf[i] = uint16_t(StyleIndex(b.style));
    groupOf[i] = uint16_t(TagGroup(go.Tag()));
    layerOf[i] = uint8_t(std::clamp(go.Layer(), 0, kLayerCount - 1));
}

void Solver::SetVelocity(int s, Vec2 v) {
    if (!moving[size_t(s)]) return;
    vx[size_t(s)] = v.x;
    vy[size_t(s)] = v.y;
}

void Solver::AddForce(int s, Vec2 f, ForceMode2D mode) {
    const size_t i = size_t(s);
    if (!moving[i]) return;
    // An impulse changes velocity at once: 2 on a mass of 0.5 adds 4. Other forces are summed in
    // `fx` and `fy`, so several calls add up.
    if (mode == ForceMode2D::Impulse) {
        vx[i] += f.x * invMass[i];
        vy[i] += f.y * invMass[i];
    } else {
        fx[i] += f.x;
        fy[i] += f.y;
    }
}

// Moves the particle and its transform together, keeping the transform's z and the particle's
// velocity. The new local position is recorded in `sync` so that ReadTransforms does not see it as
// an outside move.
void Solver::Teleport(int s, Vec2 p) {
    const size_t i = size_t(s);
    x[i] = px[i] = p.x;
    y[i] = py[i] = p.y;
    Transform& t = sync[i].object->GetTransform();
    const Vec3 at = t.Position();
    t.SetPosition({p.x, p.y, at.z});
    sync[i].parent = t.Parent();
    sync[i].local = t.LocalPosition();
}

void Solver::ReadTransform(int s) {
    // Outside a step the cache of parents may be stale: start it afresh for this one.
    std::vector<ParentMap> kept;
    // The cached maps are put back afterwards because the next ReadTransforms compares against
    // them. If the fresh map stayed instead, a parent's move could go unnoticed for its other
    // children.
    kept.swap(parents);
    PlaceFromTransform(s);
    RefreshShape(*bodies[size_t(s)]);
    parents.swap(kept);
}

// ---- transforms ---------------------------------------------------------------------------

const Solver::ParentMap& Solver::MapOf(Transform* parent) {
    // Particles under one parent share a map, built on first use. The returned reference lasts
    // only until the next call, since a new entry may reallocate `parents`.
    for (const ParentMap& m : parents)
        if (m.parent == parent) return m;
    ParentMap m;
    m.parent = parent;
    if (parent) {
        // Three transformed points give the whole 2D map: two axis columns, then the origin. A
        // parent at (10, 0) with scale 2 gives an inverse of 0.5 and offset -5, so world x 14
        // becomes local 0.5 * 14 - 5 = 2.
        const Vec3 o = parent->TransformPoint({0, 0, 0});
        const Vec3 ex = parent->TransformPoint({1, 0, 0}) - o;
        const Vec3 ey = parent->TransformPoint({0, 1, 0}) - o;
        m.m[0] = ex.x, m.m[1] = ex.y, m.m[2] = ey.x, m.m[3] = ey.y, m.m[4] = o.x, m.m[5] = o.y;
        const float det = m.m[0] * m.m[3] - m.m[2] * m.m[1];
        // A parent squashed flat has no inverse, so `inv` keeps its initial values.
        if (std::fabs(det) > 1e-12f) {
            const float k = 1.0f / det;
            m.inv[0] = m.m[3] * k, m.inv[1] = -m.m[1] * k, m.inv[2] = -m.m[2] * k, m.inv[3] = m.m[0] * k;
            m.inv[4] = -(m.inv[0] * o.x + m.inv[2] * o.y);
            m.inv[5] = -(m.inv[1] * o.x + m.inv[3] * o.y);
        }
        m.scale = std::max(ex.XY().Magnitude(), ey.XY().Magnitude());
    }
    for (const ParentMap& before : lastParents)
        if (before.parent == parent) {
            // Compared exactly with the map from the round before, so the slightest change in the
            // parent counts. A parent not seen in that round is not marked here.
            m.moved = !std::equal(std::begin(m.m), std::end(m.m), std::begin(before.m));
            break;
        }
    parents.push_back(m);
    return parents.back();
}

void Solver::PlaceFromTransform(int s) {
    const size_t i = size_t(s);
    Transform& t = sync[i].object->GetTransform();
    const Vec3 local = t.LocalPosition();
    const ParentMap& m = MapOf(t.Parent());
    const float wx = m.m[0] * local.x + m.m[2] * local.y + m.m[4];
    const float wy = m.m[1] * local.x + m.m[3] * local.y + m.m[5];
    x[i] = px[i] = wx;
    y[i] = py[i] = wy;
    sync[i].parent = t.Parent();
    sync[i].local = local;
}

void Solver::ReadTransforms() {
    // The swap must come before the clear: the old maps become what MapOf compares with, and the
    // current list starts empty.
    lastParents.swap(parents);
    parents.clear();
    const int n = Count();
    for (int s = 0; s < n; ++s) {
        Sync& k = sync[size_t(s)];
        const Transform& t = k.object->GetTransform();
        const bool carried = MapOf(t.Parent()).moved;
        // A particle is placed again if its parent moved, it has a new parent, or its local
        // position differs from the recorded one. Placing comes before RefreshShape, which reads
        // the parent recorded in `sync`.
        if (carried || t.Parent() != k.parent || !(t.LocalPosition() == k.local)) PlaceFromTransform(s);
        if (carried || !(t.LocalScale() == k.localScale)) RefreshShape(*bodies[size_t(s)]);
    }
}

void Solver::WriteTransforms() {
    const int n = Count();
    for (int s = 0; s < n; ++s) {
        const size_t i = size_t(s);
        // Bodies that are not dynamic are placed by their transforms, so nothing is written back
        // for them.
        if (!moving[i]) continue;
        Sync& k = sync[i];
        const ParentMap& m = MapOf(k.parent);
        const float lx = m.inv[0] * x[i] + m.inv[2] * y[i] + m.inv[4];
        const float ly = m.inv[1] * x[i] + m.inv[3] * y[i] + m.inv[5];
        if (lx == k.local.x && ly == k.local.y) continue;
        // Recorded as well as written, so ReadTransforms can tell the solver's own move from one
        // made by game code.
        k.local = {lx, ly, k.local.z};
        k.object->GetTransform().SetLocalPosition(k.local);
    }
}

// ---- contacts -----------------------------------------------------------------------------

void Solver::DropContactsOf(ObjectId collider, bool sendExits) {
    if (touching.empty()) return;
    // Empty means stale: once every pair has gone, `touching` is emptied as well.
    if (touchIndex.empty()) {
        // Built on first need, so many removals in a row share one sort. Each pair is entered
        // under both ids: pairs (7,9) and (9,4) sort to (4,1), (7,0), (9,0), (9,1), and a search
        // for 9 finds places 0 and 1.
        touchIndex.reserve(touching.size() * 2);
        for (size_t k = 0; k < touching.size(); ++k) {
            if (touching[k].gone) continue;
            touchIndex.emplace_back(Pack(touching[k].a), uint32_t(k));
            touchIndex.emplace_back(Pack(touching[k].b), uint32_t(k));
        }
        std::sort(touchIndex.begin(), touchIndex.end());
    }
    const uint64_t id = Pack(collider);
    auto it = std::lower_bound(touchIndex.begin(), touchIndex.end(), std::pair<uint64_t, uint32_t>(id, 0));
    // The index is in place order, so the exits go out in key order as the step sends its own.
    std::vector<Event> leaving;
    for (; it != touchIndex.end() && it->first == id; ++it) {
        Touch& t = touching[it->second];
        if (t.gone) continue;  // the other side left first
        // Marked, not erased, because the index refers to pairs by their place in `touching`.
        t.gone = true;
        ++goneTouches;
        Event e;
        e.data.key = t.key;
        e.data.trigger = t.trigger;
        e.data.idA = t.a;
        e.data.idB = t.b;
        leaving.push_back(e);
    }
    if (goneTouches == touching.size()) {
        // A world emptied between steps keeps no pairs waiting for a step that may not come.
        touching.clear();
        touchIndex.clear();
        goneTouches = 0;
    }
    if (!sendExits) return;
    // Only the side that stays hears it.
    for (Event& e : leaving) {
        // Looked up by id just before sending, since a handler for an earlier exit may have
        // destroyed either collider.
        e.data.colliderA = dynamic_cast<Collider2D*>(Object::Find(e.data.idA));
        e.data.colliderB = dynamic_cast<Collider2D*>(Object::Find(e.data.idB));
        if (!e.data.colliderA || !e.data.colliderB) continue;
        SendOne(e, !(e.data.idA == collider));
    }
}

namespace {

// The particle is asked first, then the rigidbody; null means the collider has no body at all.
GameObject* BodyObjectOf(Collider2D& c) {
    if (ParticleBody2D* p = ParticleBody2D::Of(c)) return &p->GetGameObject();
    if (Rigidbody2D* rb = c.AttachedRigidbody()) return &rb->GetGameObject();
    return nullptr;
}

Vec2 CurrentVelocity(Collider2D& c) {
    if (ParticleBody2D* p = ParticleBody2D::Of(c)) return p->Velocity();
    if (Rigidbody2D* rb = c.AttachedRigidbody()) return rb->Velocity();
    return {};
}

}  // namespace

// Tells one side of a pair about the other. Handlers can destroy anything, so both colliders are
// checked by id before use, and the other one again before each handler.
void Solver::SendOne(const Event& e, bool toA) {
    Collider2D* self = toA ? e.data.colliderA : e.data.colliderB;
    Collider2D* other = toA ? e.data.colliderB : e.data.colliderA;
    const ObjectId selfId = toA ? e.data.idA : e.data.idB;
    if (!self || !other || Object::Find(selfId) != self) return;
    // Components on the collider's own object hear it first, then those on its body's object. When
    // both are the same object it is called once.
    GameObject* targets[2] = {&self->GetGameObject(), BodyObjectOf(*self)};
    if (targets[1] == targets[0]) targets[1] = nullptr;
    Collision2D col;
    if (!e.data.trigger) {
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other->AttachedRigidbody();
        col.otherRigidbody = self->AttachedRigidbody();
        col.gameObject = &other->GetGameObject();
        col.transform = &other->GetTransform();
        if (e.enter) {
            const Vec2 vs = toA ? e.data.velocityA : e.data.velocityB;
            const Vec2 vo = toA ? e.data.velocityB : e.data.velocityA;
            // How the other moves as seen from this side: self at (1, 0) and other at (-2, 0) give
            // (-3, 0). An enter uses the velocities stored with the event, as handlers may have
            // changed the current ones.
            col.relativeVelocity = vo - vs;
            // The normal runs from a to b; each side sees it pointing at itself.
            col.contacts.push_back({e.data.point, toA ? -e.data.normal : e.data.normal, e.data.separation});
        } else {
            // An exit has no contact point, and its velocity is read at the time of sending.
            col.relativeVelocity = CurrentVelocity(*other) - CurrentVelocity(*self);
        }
    }
    const ObjectId otherId = toA ? e.data.idB : e.data.idA;
    if (Object::Find(otherId) != other) return;
    for (GameObject* target : targets) {
        if (!target) continue;
        Ref<GameObject> alive(target);
        // Goes by index and reads the size again each time, because a handler may add or remove
        // components; `alive` ends the loop if the object itself goes.
        for (size_t i = 0; alive && i < target->Components().size(); ++i) {
            Component* c = target->Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            // The other side may have gone in an earlier call of this same contact.
            if (Object::Find(otherId) != other) return;
            if (e.data.trigger) {
                CallOut(*c, e.enter ? "OnTriggerEnter2D" : "OnTriggerExit2D", [&] {
                    if (e.enter)
                        CallTriggerEnter(*c, *other);
                    else
                        CallTriggerExit(*c, *other);
                });
            } else {
                CallOut(*c, e.enter ? "OnCollisionEnter2D" : "OnCollisionExit2D", [&] {
                    if (e.enter)
                        CallCollisionEnter(*c, col);
                    else
                        CallCollisionExit(*c, col);
                });
            }
        }
    }
}

void Solver::Deliver() {
    if (events.empty()) return;
    std::vector<Event> list;
    // Emptied before any handler runs, so events added meanwhile wait for the next call instead of
    // disturbing this loop.
    list.swap(events);
    for (const Event& e : list) {
        // Either side may have left since the step found the pair: what is gone hears nothing.
        SendOne(e, true);
        SendOne(e, false);
    }
}

// ---- queries and drawing ------------------------------------------------------------------

std::vector<ParticleBody2D*> Solver::OverlapCircle(Vec2 c, float r) const {
    std::vector<ParticleBody2D*> out;
    // Tests every particle by its solid radius, with squared distances to avoid a root. Circles
    // that merely touch do not count.
    for (size_t i = 0; i < x.size(); ++i) {
        const float dx = x[i] - c.x, dy = y[i] - c.y, reach = r + radius[i];
        if (dx * dx + dy * dy < reach * reach) out.push_back(bodies[i]);
    }
    return out;
}

void Solver::Snapshot(std::vector<ParticleWorld::Particle>& out) const {
    // Reuses the caller's buffer and overwrites all of it. Entries are in slot order, so a
    // particle's place can change after a removal.
    out.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = {{x[i], y[i]}, {vx[i], vy[i]}, radius[i], styleOf[i], exposed[i] != 0};
}

}  // namespace engine::particles_detail
