// Contacts: Box2D's begin and end notes during the step become one enter and one exit call per
// collider pair after it, through the same guard as every other call into game code.
#include <algorithm>

#include "call_out.h"
#include "physics_internal.h"

namespace engine::physics_detail {

namespace {

// Orders the two ids by index, then generation, so a pair has one key whichever fixture Box2D
// names first: indices 7 and 3 give 3, 7 both ways round.
PairKey MakeKey(ObjectId x, ObjectId y) {
    bool less = x.index < y.index || (x.index == y.index && x.generation < y.generation);
    return less ? PairKey{x, y} : PairKey{y, x};
}

Vec2 Velocity(const Rigidbody2D* rb) {
    return rb ? rb->Velocity() : Vec2{};
}

}  // namespace

// Only a's row of the matrix is read, so the rows of both layers must agree or the answer would
// hang on fixture order. With a on layer 2 and b on layer 5, bit 5 of row 2 decides. The range
// check guards both the array index and the shift; anything it turns away collides.
bool World::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const ColliderState* a = ColliderOf(fa);
    const ColliderState* b = ColliderOf(fb);
    if (!a || !b) return true;
    if (a->layer < 0 || a->layer >= kLayerCount || b->layer < 0 || b->layer >= kLayerCount) return true;
    return (settings.collisionMask[a->layer] >> b->layer) & 1u;
}

// Only takes notes, because Box2D is locked during a step and handlers must not change the world
// then. An end needs just the key; the pair entry made at the begin holds the rest.
void World::Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Touching begins or ends wake both bodies (or are about to, when a body goes); either way
    // the solver may move them now.
    for (b2Body* body : {fa->GetBody(), fb->GetBody()})
        if (BodyState* s = BodyOf(body)) List(*s);
    const ColliderState* a = ColliderOf(fa);
    const ColliderState* b = ColliderOf(fb);
    if (!a || !b) return;
    ContactRecord r;
    r.begin = begin;
    r.key = MakeKey(a->id, b->id);
    if (begin) {
        r.a = a->self;
        r.b = b->self;
        r.trigger = fa->IsSensor() || fb->IsSensor();
        // Sensors have no manifold, so triggers carry no points, normal or velocity.
        if (!r.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            r.pointCount = std::min(contact->GetManifold()->pointCount, 2);
            for (int i = 0; i < r.pointCount; ++i) {
                r.points[i] = wm.points[i];
                r.separations[i] = wm.separations[i];
            }
            r.normal = wm.normal;
            // Velocity of b as seen from a, read now because the solver may have changed both by
            // the time the records are processed.
            r.relativeVelocity = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
        }
    }
    records.push_back(r);
}

void World::BeginContact(b2Contact* contact) {
    Record(contact, true);
}

void World::EndContact(b2Contact* contact) {
    Record(contact, false);
}

// Unlinks the pair from both colliders before the entry goes. The key must not refer into either
// collider's own list, since std::erase shifts those elements while comparing against it.
void World::ErasePair(const PairKey& key) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return;
    for (ColliderHandle side : {it->second.a, it->second.b})
        if (ColliderState* cs = Collider(side)) std::erase(cs->pairs, key);
    pairs.erase(it);
}

void World::DropPairs(ColliderState& cs, std::vector<Exit>& exits) {
    // A copy, because ErasePair removes keys from cs.pairs during the loop.
    const std::vector<PairKey> keys = cs.pairs;
    for (const PairKey& key : keys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        const PairEntry& e = it->second;
        ColliderState* other = Collider(e.a == cs.self ? e.b : e.a);
        // Just the other side is told, and only if it was told of the enter. Nothing is sent yet:
        // the caller calls SendExits once its own changes are complete.
        if (e.announced && other) {
            const BodyState* otherBody = BodyOf(*other);
            const BodyState* ownBody = BodyOf(cs);
            exits.push_back({other->collider, other->id, cs.collider,
                             otherBody ? otherBody->rigidbody : nullptr,
                             ownBody ? ownBody->rigidbody : nullptr, e.trigger});
        }
        ErasePair(key);
    }
}

void World::SendExits(const std::vector<Exit>& exits) {
    for (const Exit& x : exits)
        Send(x.receiver, x.receiverId, x.other, x.otherBody, x.trigger, false, nullptr, true);
}

// Goes by the contact count, not by announced. ProcessContacts brings the counts up to date before
// it sends anything, so handlers see the whole batch applied.
bool World::IsTouching(const ColliderState& a, ObjectId other) const {
    for (const PairKey& key : a.pairs)
        if (key.a == other || key.b == other)
            if (auto it = pairs.find(key); it != pairs.end() && it->second.count > 0) return true;
    return false;
}

bool World::IsTouchingLayers(const ColliderState& a, LayerMask mask) const {
    for (const PairKey& key : a.pairs) {
        auto it = pairs.find(key);
        // A pair can stand at zero until the second loop of ProcessContacts erases it.
        if (it == pairs.end() || it->second.count <= 0) continue;
        const ColliderState* other = Collider(it->second.a == a.self ? it->second.b : it->second.a);
        if (other && mask.Contains(other->collider->GetGameObject().Layer())) return true;
    }
    return false;
}

// Works in two passes: the first applies the records to the pair counts, the second compares each
// changed pair with what was last announced and sends the difference.
void World::ProcessContacts() {
    if (records.empty()) return;
    ++batch;
    std::vector<ContactRecord> list;
    // Swapped out because handlers can destroy fixtures and so add records; those wait for the
    // next call instead of growing the list being read.
    list.swap(records);
    std::vector<PairKey> order;
    for (const ContactRecord& r : list) {
        auto it = pairs.find(r.key);
        PairEntry* e = nullptr;
        if (r.begin) {
            if (it == pairs.end()) {
                ColliderState* a = Collider(r.a);
                ColliderState* b = Collider(r.b);
                if (!a || !b) continue;  // one side left the world before the calls went out
                e = &pairs[r.key];
                e->a = r.a;
                e->b = r.b;
                e->trigger = r.trigger;
                a->pairs.push_back(r.key);
                b->pairs.push_back(r.key);
            } else {
                e = &it->second;
            }
            // Counts touching fixture contacts, not colliders. Two colliders meeting through three
            // fixture pairs reach 3, and the exit comes only when the last one ends.
            ++e->count;
            if (!r.trigger) {
                // Keep the entry's own orientation: its a side is the one it was made with.
                const bool same = e->a == r.a;
                e->pointCount = r.pointCount;
                for (int i = 0; i < r.pointCount; ++i) {
                    e->points[i] = r.points[i];
                    e->separations[i] = r.separations[i];
                }
                // If the entry was made with the sides the other way round, a recorded normal of
                // (0, 1) is stored as (0, -1), so it still runs from the entry's a to its b.
                e->normal = same ? r.normal : -r.normal;
                e->relativeVelocity = same ? r.relativeVelocity : -r.relativeVelocity;
            }
        } else {
            if (it == pairs.end()) continue;  // the pair left with a collider that went away
            e = &it->second;
            if (e->count > 0) --e->count;
        }
        // The batch number lists a pair once however many records it has, in the order of first
        // change.
        if (e->batch != batch) {
            e->batch = batch;
            order.push_back(r.key);
        }
    }
    // Net change per pair: a contact that ends and begins again within one step (a collider
    // rebuilt, a body type switched) is no exit and no enter.
    for (const PairKey& key : order) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        PairEntry* e = &it->second;
        // State and announcement agree. A rebuilt collider goes from 1 to 0 and back to 1 with
        // announced still set, and nobody is called.
        if (e->count > 0 && e->announced) continue;
        // Began and ended within one batch, so no enter was sent and no exit is due.
        if (e->count <= 0 && !e->announced) {
            ErasePair(key);
            continue;
        }
        ColliderState* a = Collider(e->a);
        ColliderState* b = Collider(e->b);
        if (!a || !b) {
            ErasePair(key);
            continue;
        }
        const bool enter = e->count > 0;
        const PairEntry copy = *e;  // the handlers may erase the entry
        Collider2D* ca = a->collider;
        Collider2D* cb = b->collider;
        // Ids and pointers are taken before the first Send, whose handlers may remove either
        // collider and its state.
        const ObjectId ida = a->id, idb = b->id;
        const BodyState* ba = BodyOf(*a);
        const BodyState* bb = BodyOf(*b);
        Rigidbody2D* rba = ba ? ba->rigidbody : nullptr;
        Rigidbody2D* rbb = bb ? bb->rigidbody : nullptr;
        // Must be settled before the calls. If an enter handler removes a collider, DropPairs
        // finds the pair announced and sends the exit; on an exit the pair is already gone, so a
        // second one cannot follow.
        if (enter)
            e->announced = true;
        else
            ErasePair(key);
        Send(ca, ida, cb, rbb, copy.trigger, enter, &copy, true);
        Send(cb, idb, ca, rba, copy.trigger, enter, &copy, false);
    }
}

void World::Send(Collider2D* receiver, ObjectId receiverId, Collider2D* other, Rigidbody2D* otherBody,
                 bool trigger, bool enter, const PairEntry* data, bool receiverIsA) {
    // The id is looked up first and the pointer only compared, so a receiver destroyed by an
    // earlier handler is never dereferenced.
    if (Object::Find(receiverId) != receiver || !Collider(receiver->state)) return;
    Rigidbody2D* ownBody = receiver->AttachedRigidbody();
    // While the other collider is in the world its current body counts; once it has left, the body
    // noted by the caller stands in.
    if (Collider(other->state)) otherBody = other->AttachedRigidbody();
    GameObject* targets[2] = {&receiver->GetGameObject(), nullptr};
    // The body's object hears of it too, but only when it is a different one, or its components
    // would be called twice.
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
            // The stored value is b minus a. Flipped for b, it gives either receiver the other's
            // velocity relative to its own, the same sense as the subtraction used for exits.
            b2Vec2 rel = receiverIsA ? data->relativeVelocity : -data->relativeVelocity;
            col.relativeVelocity = FromB2(rel);
            // The manifold normal runs from a to b; each side sees it pointing at itself.
            Vec2 n = FromB2(receiverIsA ? -data->normal : data->normal);
            for (int i = 0; i < data->pointCount; ++i)
                col.contacts.push_back({FromB2(data->points[i]), n, data->separations[i]});
        } else {
            col.relativeVelocity = Velocity(otherBody) - Velocity(ownBody);
        }
    }
    for (GameObject* target : targets) {
        if (!target) continue;
        Ref<GameObject> alive(target);
        // A handler may add or remove components or destroy the object, so the loop goes by index
        // and checks the size and the reference again each time round.
        for (size_t i = 0; alive && i < target->Components().size(); ++i) {
            Component* c = target->Components()[i].get();
            // Asked just before each call, since an earlier handler may have switched this
            // component off.
            if (!c->IsActiveAndEnabled()) continue;
            if (trigger) {
                CallOut(*c, enter ? "OnTriggerEnter2D" : "OnTriggerExit2D", [&] {
                    if (enter)
                        PhysicsWorld::CallTriggerEnter(*c, *other);
                    else
                        PhysicsWorld::CallTriggerExit(*c, *other);
                });
            } else {
                CallOut(*c, enter ? "OnCollisionEnter2D" : "OnCollisionExit2D", [&] {
                    if (enter)
                        PhysicsWorld::CallCollisionEnter(*c, col);
                    else
                        PhysicsWorld::CallCollisionExit(*c, col);
                });
            }
        }
    }
}

}  // namespace engine::physics_detail
