#pragma once
// The physics world behind PhysicsWorld: the only place that holds Box2D objects.
//
// Keeping bodies and transforms in step costs only what changed. The solver moves just the
// bodies on the active list (everything awake, and whatever it woke, found through their
// contacts); code moves just the transforms it touches, and each one at or above a body or
// collider tells the world so (Transform::Changed). A level at rest, waiting for a tap, costs
// nothing beyond Box2D's own step.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/joint2d.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/time.h"
#include "physics_slots.h"
#include "physics_states.h"

namespace engine::physics_detail {

// What a query keeps.
struct QueryFilter {
    uint32_t mask = 0xFFFFFFFFu;
    bool triggers = false;
};

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
// The 2D angle of a rotation: where it turns the x axis, seen along the view axis.
float AngleOf(const Quat& q);

class World final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    World(PhysicsWorld& owner, Runtime& runtime);
    ~World() override;

    PhysicsSettings settings;
    b2World b2w;
    b2Body* ground = nullptr;  // the far end of joints without a connected body
    PhysicsWorld& owner;
    Runtime& runtime;

    SlotArray<BodyState> bodies;
    SlotArray<ColliderState> colliders;
    SlotArray<JointState> joints;

    BodyState* Body(BodyHandle h) { return bodies.Get(h); }
    ColliderState* Collider(ColliderHandle h) { return colliders.Get(h); }
    const ColliderState* Collider(ColliderHandle h) const { return colliders.Get(h); }
    JointState* Joint(JointHandle h) { return joints.Get(h); }
    BodyState* BodyOf(const ColliderState& cs) { return bodies.Get(cs.body); }
    // Box2D hands out its user data only through non-const accessors.
    BodyState* BodyOf(const b2Body* b) {
        return bodies.Get(Unpack<BodyState>(const_cast<b2Body*>(b)->GetUserData().pointer));
    }
    ColliderState* ColliderOf(const b2Fixture* f) {
        return colliders.Get(Unpack<ColliderState>(const_cast<b2Fixture*>(f)->GetUserData().pointer));
    }

    // ---- bodies (physics_bodies.cpp) ----------------------------------------------------
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void RefreshBody(Rigidbody2D& rb);  // type, damping, flags, mass from the component
    void ApplyMass(BodyState& b);
    // Puts the body (and, with writeTransform, its transform) at a pose and wakes it.
    void TeleportBody(BodyState& b, b2Vec2 position, float angle, bool writeTransform);
    // Onto the active list when Box2D has it awake; List does it regardless (a body that will be
    // woken before the solver runs).
    void Track(BodyState& b);
    void List(BodyState& b);
    void Wake(BodyState& b);

    // ---- colliders (physics_colliders.cpp) ----------------------------------------------
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c, bool kindChanged = false);
    const PhysicsMaterial2D* Material(const MaterialSlot& slot);

    // ---- joints (physics_joints.cpp) ----------------------------------------------------
    void AddJoint(DistanceJoint2D& j);
    void RemoveJoint(DistanceJoint2D& j);
    void RebuildJoint(DistanceJoint2D& j);

    // ---- the step (physics_world.cpp) and keeping transforms in step (physics_sync.cpp) --
    void Step(float dt);
    void NoteMoved(Transform& t);
    void SyncTransforms();
    void AutoSync() {
        if (settings.autoSyncTransforms) SyncTransforms();
    }

    // ---- contacts (physics_contacts.cpp) ------------------------------------------------
    bool IsTouching(const ColliderState& a, ObjectId other) const;
    bool IsTouchingLayers(const ColliderState& a, LayerMask mask) const;
    int ContactPairs() const { return static_cast<int>(pairs.size()); }

    // ---- queries (physics_queries.cpp) and outlines (physics_debug_draw.cpp) -------------
    QueryFilter Filter(LayerMask mask, QueryTriggers t) const {
        return {mask.value, t == QueryTriggers::Collide ||
                                (t == QueryTriggers::UseGlobal && settings.queriesHitTriggers)};
    }
    bool Accepts(const b2Fixture* f, const QueryFilter& q);
    std::vector<RaycastHit2D> Ray(Vec2 origin, Vec2 direction, float distance, const QueryFilter& q);
    std::vector<RaycastHit2D> ShapeCast(const b2Shape& shape, Vec2 origin, float angle, Vec2 direction,
                                        float distance, const QueryFilter& q);
    std::vector<Collider2D*> OverlapShape(const b2Shape& shape, Vec2 center, float angle,
                                          const QueryFilter& q);
    std::vector<Collider2D*> OverlapPoint(Vec2 p, const QueryFilter& q);
    GameObject* Pick(Vec2 p);
    void Draw(Renderer& r);

private:
    // Box2D callbacks: they only take notes; calls go out after the step.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    // bodies
    BodyState& MakeBody(GameObject& object, Rigidbody2D* rb, ColliderHandle sole);
    void DestroyBody(BodyState& b);
    BodyState* LiveBodyAbove(const GameObject& object);
    // Counts a body or collider on the transforms at and above its object (see Transform::Changed).
    static void Watch(GameObject& object, bool on);
    // Writes a pose the solver gave the body to its transform.
    void WriteTransform(BodyState& b, b2Vec2 position, float angle);

    // colliders
    BodyState* Resolve(ColliderState& cs);
    void Attach(ColliderState& cs, BodyState* b);
    void DestroyFixtures(ColliderState& cs);
    void BuildFixtures(ColliderState& cs);
    void ComputeMap(const ColliderState& cs, b2Vec2 bodyPosition, float bodyAngle, float out[6]) const;
    void ReadFrame(const BodyState& b, b2Vec2& position, float& angle) const;
    void Refilter(ColliderState& cs);

    // the step
    void PreStep(float dt);
    void PostStep(float dt);
    void FollowActive();
    void FollowAll();
    static bool StaysActive(const b2Body& body);
    void FollowSolver(BodyState& b);
    void ListNeighbours(BodyState& b);

    // sync
    void MarkBelow(Transform& t);
    void MarkBody(BodyState& b);
    void MarkCollider(ColliderState& cs);
    void MarkMass(BodyState& b);
    void FollowTransform(BodyState& b);
    // Wakes a body whose place, shape or filter changed, or what touches it when it is static:
    // Box2D looks again only at contacts with something awake and able to move.
    void Stir(BodyState& b);
    void WakeAround(BodyState& b);
    void Recheck(ColliderState& cs);

    // joints
    void MakeJoint(JointState& js);
    void DropJoint(JointState& js);
    void Loosen(JointState& js);

    // contacts
    struct Exit {
        Collider2D* receiver;
        ObjectId receiverId;
        Collider2D* other;
        Rigidbody2D* receiverBody;
        Rigidbody2D* otherBody;
        bool trigger;
    };
    // Forgets the pairs of a collider that leaves the world, noting the exit calls the colliders
    // that remain are owed.
    void DropPairs(ColliderState& cs, std::vector<Exit>& exits);
    void ErasePair(const PairKey& key);
    void SendExits(const std::vector<Exit>& exits);
    void ProcessContacts();
    void Send(Collider2D* receiver, ObjectId receiverId, Collider2D* other, Rigidbody2D* otherBody,
              bool trigger, bool enter, const PairEntry* data, bool receiverIsA);
    void Record(b2Contact* contact, bool begin);

    std::unordered_map<const GameObject*, BodyHandle> liveBodies;  // objects with an enabled Rigidbody2D
    std::unordered_map<PairKey, PairEntry, PairKeyHash> pairs;
    std::vector<ContactRecord> records;
    std::map<std::string, PhysicsMaterial2D, std::less<>> materials;

    // The work lists. Entries may name states that have gone since; those read as none.
    std::vector<BodyHandle> active;              // the solver may move these this step
    std::vector<ObjectId> moved;                 // objects whose transforms told us of a change
    std::vector<BodyHandle> dirtyBodies;         // to follow their transforms
    std::vector<ColliderHandle> dirtyColliders;  // to check their body, layer and shape
    std::vector<BodyHandle> massDirty;
    std::vector<JointHandle> looseJoints;

    uint64_t sequence = 0;
    uint64_t batch = 0;
};

// The world of the run a component lives in; nullptr when that run has none.
World* WorldOf(const Component& c);

// Splits a simple polygon (any winding) into convex pieces of at most 8 corners.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon);
// Box2D wants real geometry: corners apart, some area, at most 8 corners. Returns the convex hull
// (counter-clockwise) or nothing when the piece is too thin to be a shape.
std::vector<b2Vec2> SafeHull(const std::vector<b2Vec2>& in);

}  // namespace engine::physics_detail
