#pragma once
// What the world keeps for each body, collider, joint and touching pair. States name each other by
// handle, never by pointer: any of them may go while a contact call is out in game code.
#include <box2d/box2d.h>

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "physics_slots.h"

namespace engine {
class Collider2D;
class DistanceJoint2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace engine::physics_detail {

using BodyHandle = Handle<BodyState>;
using ColliderHandle = Handle<ColliderState>;
using JointHandle = Handle<JointState>;

// A solver body and what it last agreed with its transform.
struct BodyState {
    BodyHandle self;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null: the static body a collider made for itself
    ColliderHandle sole;               // that collider
    GameObject* object = nullptr;      // whose transform the body follows
    std::vector<ColliderHandle> colliders;
    // The transform exactly as read after the last sync; anything else means code moved it.
    Vec3 syncedPosition;
    Quat syncedRotation;
    // Rotation of the transform when the body's angle was baseAngle: the simulation's turning is
    // applied on top of it, so mirrored and tilted objects keep their look.
    Quat baseRotation;
    float baseAngle = 0;
    // The body's pose when it last met its transform: a body still here did not move.
    b2Vec2 bodyPosition{0, 0};
    float bodyAngle = 0;
    // A pending MovePosition / MoveRotation and the velocity to give back after the step.
    bool moving = false, rotating = false;
    b2Vec2 moveTarget{0, 0};
    float rotateTarget = 0;
    b2Vec2 keptVelocity{0, 0};
    float keptAngular = 0;
    b2Vec2 lock{0, 0};    // where frozen axes stay
    int constraints = 0;  // the rigidbody's, kept here: the step reads them for every moving body
    // On the world's lists (each at most once): bodies the solver may move this step, bodies whose
    // transform changed, bodies whose colliders were rebuilt without the mass being recomputed.
    bool active = false;
    bool poseDirty = false;
    bool massDirty = false;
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

struct ColliderState {
    ColliderHandle self;
    Collider2D* collider = nullptr;
    ObjectId id;
    BodyHandle body;  // none while detached (between a body going and the next sync)
    std::vector<b2Fixture*> fixtures;
    int layer = 0;
    float map[6] = {1, 0, 0, 1, 0, 0};  // collider space → body space (2×2 column-major, then offset)
    uint64_t sequence = 0;              // when it entered the world: later ones lie on top for the picker
    std::vector<PairKey> pairs;         // the touching pairs it is part of
    bool dirty = false;                 // on the list to look at in the next sync
};

struct JointState {
    JointHandle self;
    DistanceJoint2D* joint = nullptr;
    b2DistanceJoint* b2joint = nullptr;
    bool warned = false;
    bool loose = false;  // on the list of joints to make again at the next sync
};

// Two colliders whose fixtures touch somewhere; calls go out per collider pair, not per fixture.
struct PairEntry {
    ColliderHandle a, b;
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
    ColliderHandle a, b;  // only read for begins
    bool trigger = false;
    int pointCount = 0;
    b2Vec2 points[2];
    float separations[2] = {0, 0};
    b2Vec2 normal{0, 0};
    b2Vec2 relativeVelocity{0, 0};
};

}  // namespace engine::physics_detail
