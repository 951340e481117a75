#pragma once
// Rigid-body physics. The world steps inside the fixed step of the frame loop.
//
// Every Runtime owns one world, made in its constructor, so game code never checks for it.
// Contact calls (OnCollisionEnter2D …) are delivered after each step, never from inside the
// solver: a contact handler may create, destroy, enable or move bodies and colliders freely.
// Calls go per collider pair (a capsule's three pieces touching one floor are one contact), to
// the collider's object and to its body's object when that is another one. A contact that ends
// and begins again within a step (a collider resized, a body switched kinematic and back) is no
// call at all. A collider that leaves the world while touching (destroyed, disabled, its object
// switched off, also when the run ends) sends the exit calls at once to the colliders that
// stay; it hears none itself.
//
// Transforms and bodies meet at each step: a transform moved by code (its own, or one above it)
// teleports its body and wakes it before the step; bodies moved by the simulation write their
// transforms after it. A static collider moved, any collider reshaped, or an object given another
// layer wakes what it touches too, so nothing is left resting on air.
// Queries between steps see bodies where the last step (or SyncTransforms) left them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layers.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Runtime;
class Renderer;
class GameObject;
class Transform;
class Component;
class Collider2D;
class Rigidbody2D;
class ComponentRegistry;

namespace physics_detail {
class World;
}

// Every layer except "Ignore Raycast": what queries look at unless told otherwise.
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

// Whether a query reports trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit2D {
    Collider2D* collider = nullptr;    // valid until the end of the frame
    Rigidbody2D* rigidbody = nullptr;  // the collider's body; nullptr for a collider without one
    Transform* transform = nullptr;    // the collider's transform
    Vec2 point;                        // where the cast touched the collider
    Vec2 normal;                       // the collider's surface normal there, facing the cast
    Vec2 centroid;                     // centre of the cast shape when it touched (the point for rays)
    float distance = 0;                // along the cast direction; 0 when the cast started inside
    float fraction = 0;                // distance / cast length
    explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // points away from the other collider, toward this one
    float separation = 0;
};

// What a contact call tells the side that receives it.
struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // this side's collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body; nullptr without one
    Rigidbody2D* otherRigidbody = nullptr;  // this side's body
    GameObject* gameObject = nullptr;       // the other collider's object
    Transform* transform = nullptr;         // the other collider's transform
    Vec2 relativeVelocity;                  // the other's velocity minus this one's, before the impact
    std::vector<ContactPoint2D> contacts;   // empty on exit
    int ContactCount() const { return static_cast<int>(contacts.size()); }
};

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = false;
    bool autoSyncTransforms = false;      // sync moved transforms before every query (costly)
    uint32_t collisionMask[kLayerCount];  // bit b of entry a: layers a and b collide
    PhysicsSettings() {
        for (auto& m : collisionMask) m = 0xFFFFFFFFu;
    }
};

class PhysicsWorld {
public:
    // Reads the project setting "Settings/Physics" when the assets hold one and becomes the
    // input's picker: a press that begins on a collider goes to that collider's object.
    explicit PhysicsWorld(Runtime& runtime);
    virtual ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: transforms to bodies, the solver, bodies to transforms, contact calls.
    virtual void Step(float dt);

    // ---- settings ----------------------------------------------------------------------
    // Settings JSON:  {"gravity": [0, -9.81], "velocityIterations": 8, "positionIterations": 3,
    //                  "queriesHitTriggers": false, "layers": {"20": "Liquid"},
    //                  "ignore": [["ForBarCollision", "*"], ["TransparentFX", "Player"]]}
    // false (and *error) when the text is not valid; nothing changes then.
    bool LoadSettings(std::string_view json, std::string* error = nullptr);
    const PhysicsSettings& Settings() const;
    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    LayerMask GetLayerCollisionMask(int layer) const;
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool value);
    // Teleports bodies whose transforms were moved since the last step.
    void SyncTransforms();

    // ---- queries -----------------------------------------------------------------------
    // Hits come nearest first, one per collider. A cast that starts inside a collider reports it
    // at distance 0. A cast of zero or negative length finds nothing.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                         LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                         LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask mask = kDefaultRaycastLayers,
                          QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, LayerMask mask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal);
    // angle: degrees about the view axis.
    RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance = kInfinity,
                         LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                         float distance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                            LayerMask mask = kDefaultRaycastLayers,
                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                            float distance = kInfinity,
                                            LayerMask mask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Overlaps report colliders in the order the world finds them; the single forms the first.
    Collider2D* OverlapPoint(Vec2 point, LayerMask mask = kDefaultRaycastLayers,
                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = kDefaultRaycastLayers,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = kDefaultRaycastLayers,
                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                              LayerMask mask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                           LayerMask mask = kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);

    // The object whose collider (trigger or not, any layer but "Ignore Raycast") lies under a
    // world point; the nearest to the viewer (lowest z) wins, then the one enabled last.
    GameObject* Pick(Vec2 point);

    // ---- debugging ---------------------------------------------------------------------
    // Outlines every collider: static green, dynamic awake orange, asleep grey, kinematic blue,
    // triggers yellow, joints white.
    void DrawColliders(Renderer& renderer);
    // Shows the outlines over every frame (through a kept-alive object that draws them last).
    void SetDebugDraw(bool on);
    bool DebugDraw() const;

    int BodyCount() const;     // bodies in the solver, those colliders made for themselves included
    int ContactCount() const;  // touching collider pairs

    physics_detail::World& Internal() { return *world; }

    static constexpr float kInfinity = 1e4f;  // "as far as a level reaches"

    // ---- solvers beside Box2D ----------------------------------------------------------
    // A solver of another kind (the particles of liquids) takes its turn in every Step, after
    // Box2D's step and its contact calls, and delivers its own contact calls right after them, so
    // game code meets every contact at the same point of the frame. It reaches the colliders
    // through the public headers; Solver only opens the components' contact calls to it.
    class Solver {
    public:
        virtual ~Solver() = default;
        virtual void Step(float dt) = 0;

    protected:
        static void CallCollisionEnter(Component& c, const Collision2D& col) {
            PhysicsWorld::CallCollisionEnter(c, col);
        }
        static void CallCollisionExit(Component& c, const Collision2D& col) {
            PhysicsWorld::CallCollisionExit(c, col);
        }
        static void CallTriggerEnter(Component& c, Collider2D& other) {
            PhysicsWorld::CallTriggerEnter(c, other);
        }
        static void CallTriggerExit(Component& c, Collider2D& other) {
            PhysicsWorld::CallTriggerExit(c, other);
        }
    };
    // Solvers step in the order they were added; the caller keeps ownership and removes its
    // solver before it goes.
    void AddSolver(Solver* solver);
    void RemoveSolver(Solver* solver);

private:
    friend class physics_detail::World;
    // Components keep their contact and life-cycle calls protected; the world reaches them here.
    static void CallCollisionEnter(Component& c, const Collision2D& col);
    static void CallCollisionExit(Component& c, const Collision2D& col);
    static void CallTriggerEnter(Component& c, Collider2D& other);
    static void CallTriggerExit(Component& c, Collider2D& other);

    Runtime& runtime;
    std::unique_ptr<physics_detail::World> world;
    Ref<GameObject> debugView;
    std::vector<Solver*> solvers;
};

// Rigidbody2D, the colliders, DistanceJoint2D and PhysicsDebugView (the outline drawer).
void RegisterPhysicsComponents(ComponentRegistry& registry);

// The current run's world, for code that has no runtime at hand (the way game code casts).
// Outside a run every query finds nothing.
class Physics2D {
public:
    static PhysicsWorld* World();
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = PhysicsWorld::kInfinity,
                                LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
    }
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = PhysicsWorld::kInfinity,
                                                LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->RaycastAll(origin, direction, distance, mask) : std::vector<RaycastHit2D>{};
    }
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->Linecast(start, end, mask) : RaycastHit2D{};
    }
    static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                float distance = PhysicsWorld::kInfinity,
                                LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->BoxCast(origin, size, angle, direction, distance, mask) : RaycastHit2D{};
    }
    static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                float distance = PhysicsWorld::kInfinity,
                                                LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->BoxCastAll(origin, size, angle, direction, distance, mask)
                 : std::vector<RaycastHit2D>{};
    }
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                                   float distance = PhysicsWorld::kInfinity,
                                   LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->CircleCast(origin, radius, direction, distance, mask) : RaycastHit2D{};
    }
    static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->OverlapPoint(point, mask) : nullptr;
    }
    static Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->OverlapCircle(center, radius, mask) : nullptr;
    }
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->OverlapCircleAll(center, radius, mask) : std::vector<Collider2D*>{};
    }
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle,
                                  LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->OverlapBox(center, size, angle, mask) : nullptr;
    }
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  LayerMask mask = kDefaultRaycastLayers) {
        auto* w = World();
        return w ? w->OverlapBoxAll(center, size, angle, mask) : std::vector<Collider2D*>{};
    }
};

}  // namespace engine
