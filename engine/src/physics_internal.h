#pragma once
// The physics world behind PhysicsWorld: the only place that holds Box2D objects.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/joint2d.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/time.h"

namespace engine::physics_detail {

struct ColliderState;
struct PairEntry;

// A solver body and what it last agreed with its transform.
struct BodyState {
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null: the static body a collider made for itself
    Collider2D* soleCollider = nullptr;
    GameObject* object = nullptr;  // whose transform the body follows
    size_t index = 0;
    std::vector<ColliderState*> colliders;
    // The transform exactly as read after the last sync; anything else means code moved it.
    Vec3 syncedPosition;
    Quat syncedRotation;
    // Rotation of the transform when the body's angle was baseAngle: the simulation's turning is
    // applied on top of it, so mirrored and tilted objects keep their look.
    Quat baseRotation;
    float baseAngle = 0;
    b2Vec2 bodyPosition{0, 0};
    float bodyAngle = 0;
    // A pending MovePosition / MoveRotation and the velocity to give back after the step.
    bool moving = false, rotating = false;
    b2Vec2 moveTarget{0, 0};
    float rotateTarget = 0;
    b2Vec2 keptVelocity{0, 0};
    float keptAngular = 0;
    b2Vec2 lock{0, 0};  // where frozen axes stay
    bool massDirty = false;
};

struct ColliderState {
    Collider2D* collider = nullptr;
    ObjectId id;
    BodyState* body = nullptr;  // null while detached (between a body going and the next resolve)
    std::vector<b2Fixture*> fixtures;
    int layer = 0;
    float map[6] = {1, 0, 0, 1, 0, 0};  // collider space → body space (2×2 column-major, then offset)
    size_t index = 0;
    uint64_t sequence = 0;  // when it entered the world: later ones lie on top for the picker
    std::vector<PairEntry*> pairs;
};

struct JointState {
    DistanceJoint2D* joint = nullptr;
    b2DistanceJoint* b2joint = nullptr;
    size_t index = 0;
    bool warned = false;
};

struct PairKey {
    ObjectId a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const noexcept {
        ObjectIdHash h;
        return h(k.a) * 1000003u ^ h(k.b);
    }
};

// Two colliders whose fixtures touch somewhere; calls go out per collider pair, not per fixture.
struct PairEntry {
    PairKey key;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    int count = 0;           // touching fixture contacts
    bool announced = false;  // the enter call went out
    bool trigger = false;
    uint64_t batch = 0;
    // From the latest begin: points and normal (from a toward b), b's velocity minus a's.
    int pointCount = 0;
    b2Vec2 points[2];
    float separations[2] = {0, 0};
    b2Vec2 normal{0, 0};
    b2Vec2 relativeVelocity{0, 0};
};

struct ContactRecord {
    bool begin = false;
    PairKey key;
    ColliderState* a = nullptr;  // only read for begins, which come from the step just taken
    ColliderState* b = nullptr;
    bool trigger = false;
    int pointCount = 0;
    b2Vec2 points[2];
    float separations[2] = {0, 0};
    b2Vec2 normal{0, 0};
    b2Vec2 relativeVelocity{0, 0};
};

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

    // ---- components ---------------------------------------------------------------------
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void RefreshBody(Rigidbody2D& rb);  // type, damping, flags, mass from the component
    void ApplyMass(BodyState& b);
    void TeleportBody(BodyState& b, b2Vec2 position, float angle, bool writeTransform);

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c, bool kindChanged = false);
    const PhysicsMaterial2D* Material(const MaterialSlot& slot);

    void AddJoint(DistanceJoint2D& j);
    void RemoveJoint(DistanceJoint2D& j);
    void RebuildJoint(DistanceJoint2D& j);

    // ---- the step -----------------------------------------------------------------------
    void Step(float dt);
    void SyncTransforms();
    void AutoSync() {
        if (settings.autoSyncTransforms) SyncTransforms();
    }
    bool IsTouching(const ColliderState& a, ObjectId other) const;

    // ---- queries (physics_queries.cpp) --------------------------------------------------
    QueryFilter Filter(LayerMask mask, QueryTriggers t) const {
        return {mask.value, t == QueryTriggers::Collide ||
                                (t == QueryTriggers::UseGlobal && settings.queriesHitTriggers)};
    }
    bool Accepts(const b2Fixture* f, const QueryFilter& q) const;
    std::vector<RaycastHit2D> Ray(Vec2 origin, Vec2 direction, float distance, const QueryFilter& q);
    std::vector<RaycastHit2D> ShapeCast(const b2Shape& shape, Vec2 origin, float angle, Vec2 direction,
                                        float distance, const QueryFilter& q);
    std::vector<Collider2D*> OverlapShape(const b2Shape& shape, Vec2 center, float angle,
                                          const QueryFilter& q);
    std::vector<Collider2D*> OverlapPoint(Vec2 p, const QueryFilter& q);
    GameObject* Pick(Vec2 p);
    void Draw(Renderer& r);

    int ContactPairs() const { return static_cast<int>(pairs.size()); }
    int Bodies() const { return static_cast<int>(bodies.size()); }
    const std::vector<BodyState*>& BodyList() const { return bodies; }
    const std::vector<JointState*>& JointList() const { return joints; }

    PhysicsWorld& owner;
    Runtime& runtime;

private:
    // Box2D callbacks: they only take notes; calls go out after the step.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

public:
    // Internal to the physics sources.
    BodyState* MakeBody(GameObject& object, Rigidbody2D* rb, Collider2D* sole);
    void DestroyBody(BodyState* b);
    BodyState* LiveBodyAbove(const GameObject& object) const;
    BodyState* Resolve(ColliderState& cs);
    void Attach(ColliderState& cs, BodyState* b);
    void DestroyFixtures(ColliderState& cs);
    void BuildFixtures(ColliderState& cs);
    void ComputeMap(const ColliderState& cs, b2Vec2 bodyPosition, float bodyAngle, float out[6]) const;
    void ReadFrame(const BodyState& b, b2Vec2& position, float& angle) const;
    void Refilter(ColliderState& cs);

    void PreStep(float dt);
    void PostStep();
    void ProcessContacts();
    void MakeJoint(JointState& js);
    void DropJoint(JointState& js);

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
    void ErasePair(PairEntry* e);
    void SendExits(const std::vector<Exit>& exits);
    void Send(Collider2D* receiver, ObjectId receiverId, Collider2D* other, Rigidbody2D* otherBody,
              bool trigger, bool enter, const PairEntry* data, bool receiverIsA);

    std::vector<BodyState*> bodies;
    std::vector<ColliderState*> colliders;
    std::vector<JointState*> joints;
    std::unordered_map<const GameObject*, BodyState*> liveBodies;  // objects with an enabled Rigidbody2D
    std::unordered_map<PairKey, std::unique_ptr<PairEntry>, PairKeyHash> pairs;
    std::vector<ContactRecord> records;
    std::map<std::string, PhysicsMaterial2D, std::less<>> materials;
    uint64_t sequence = 0;
    uint64_t batch = 0;
    float stepDt = Time::kFixedDeltaTime;
    bool stepping = false;
};

// The world of the run a component lives in; nullptr when that run has none.
World* WorldOf(const Component& c);

// Splits a simple polygon (any winding) into convex pieces of at most 8 corners.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon);

}  // namespace engine::physics_detail
