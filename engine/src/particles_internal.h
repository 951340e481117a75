#pragma once
// The particle solver behind ParticleWorld: particles in arrays of their own (structure of
// arrays), a uniform grid rebuilt every step for neighbours, the world's colliders read through
// the public physics headers.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/collider2d.h"
#include "engine/layers.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace engine {
class GameObject;
class Transform;
class Runtime;
}  // namespace engine

namespace engine::particles_detail {

// A pair of colliders by the solver's own serial numbers, the lower first, so a pair reads the
// same from both sides. Serials, not object ids: ids come from a table the whole process shares,
// and the order of contacts must be the same in every run of a scene, even two in one process.
struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a < o.a || (a == o.a && b < o.b); }
};

inline uint64_t Pack(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

// A contact found this step, with what its enter call needs.
struct Found {
    PairKey key;
    bool trigger = false;
    bool entering = false;  // close enough to begin; a pair that already touches only has to stay
    // The two sides as the key orders them: particle slot (or -1) and collider.
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    ObjectId idA, idB;
    Vec2 point;
    Vec2 normal;  // from a toward b
    float separation = 0;
    Vec2 velocityA, velocityB;  // before the step's contacts
};

// A collider of the world near the particles, for one step.
struct ShapeBody {
    Collider2D* collider = nullptr;
    Rigidbody2D* body = nullptr;  // nullptr for a collider without one
    ObjectId id;
    uint64_t serial = 0;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;  // takes impulses back from the particles
    float friction = 0.4f;
    float bounciness = 0;
    // The body as the step found it, and the change the particles made to it.
    Vec2 center;
    Vec2 velocity;
    float spin = 0;  // radians per second
    float invMass = 0, invInertia = 0;
    Vec2 dv;
    float dw = 0;
    bool touched = false;
};

// One convex piece of a collider, in world space.
struct ShapePiece {
    enum Kind : uint8_t { Circle, Polygon, Segment };
    Kind kind = Polygon;
    int shape = 0;  // index into the step's ShapeBody list
    Vec2 center;    // circle
    float radius = 0;
    int first = 0, count = 0;  // polygon corners / the segment's two ends, in verts
    Vec2 lo, hi;               // bounds
};

class Solver final : public PhysicsWorld::Solver {
public:
    Solver() = default;
    ~Solver() override;

    void Bind(Runtime& runtime);
    Runtime* GetRuntime() const { return runtime; }

    // ---- particles ----------------------------------------------------------------------
    void Add(ParticleBody2D& body);
    void Remove(ParticleBody2D& body);
    void Attach(ParticleCollider2D& collider);
    void Detach(ParticleCollider2D& collider);
    // The body's settings to the arrays.
    void Refresh(ParticleBody2D& body);
    void RefreshShape(ParticleBody2D& body);

    Vec2 Velocity(int slot) const { return {vx[slot], vy[slot]}; }
    Vec2 ImpactVelocity(int slot) const {
        return size_t(slot) < ivx.size() ? Vec2{ivx[size_t(slot)], ivy[size_t(slot)]} : Velocity(slot);
    }
    void SetVelocity(int slot, Vec2 v);
    void AddForce(int slot, Vec2 f, ForceMode2D mode);
    Vec2 Position(int slot) const { return {x[slot], y[slot]}; }
    void Teleport(int slot, Vec2 p);
    void ReadTransform(int slot);
    float Radius(int slot) const { return radius[slot]; }
    float MassOf(int slot) const { return mass[slot]; }
    bool Exposed(int slot) const { return exposed[slot] != 0; }
    int Count() const { return int(x.size()); }

    void Step(float dt) override;
    // The particles' pushes of the last step reach the bodies just before Box2D's next one.
    static void BeforePhysicsStep(Runtime& runtime);

    // ---- the public face's services ---------------------------------------------------------
    void ReportSameTag(std::string_view tag, bool report);
    std::vector<ParticleBody2D*> OverlapCircle(Vec2 center, float r) const;
    void Snapshot(std::vector<ParticleWorld::Particle>& out) const;
    const std::vector<std::string>& Styles() const { return styles; }
    uint64_t Generation() const { return generation; }
    const ParticleStats& Stats() const { return stats; }

private:
    struct Sync {
        GameObject* object = nullptr;
        Transform* parent = nullptr;
        Vec3 local;       // the local position last written or read
        Vec3 localScale;  // the object's own scale the radius was worked out for
    };
    struct ParentMap {
        Transform* parent = nullptr;
        bool moved = false;               // since the last step: its particles go with it
        float m[6] = {1, 0, 0, 1, 0, 0};  // local → world: 2×2 column-major, then offset
        float inv[6] = {1, 0, 0, 1, 0, 0};
        float scale = 1;
    };

    int TagGroup(const std::string& tag);
    int StyleIndex(const std::string& style);
    int MaterialIndex(const ParticleMaterial& m);
    void PlaceFromTransform(int slot);
    const ParentMap& MapOf(Transform* parent);
    void SwapRemove(int slot);
    void DropContactsOf(ObjectId collider, bool sendExits);
    float WorldScale(int slot) const;
    float AutoMass(int slot) const;

    // The step, in order (particles_solver.cpp).
    void ReadTransforms();
    void GatherShapes();
    void Integrate(float dt);
    void BuildGrid();
    void BuildNeighbours();
    void Relax(float dt);
    void CollideShapes();
    void FinishVelocities(float dt);
    void CoupleBodies(float dt);
    void FindContacts();
    void WriteTransforms();
    void Deliver();
    void ApplyImpulses();
    struct Event;
    void SendOne(const Event& e, bool toA);

    Runtime* runtime = nullptr;
    PhysicsWorld* physics = nullptr;

    // Particles, one entry per slot.
    std::vector<float> x, y, px, py, vx, vy, fx, fy;
    std::vector<float> ivx, ivy;  // this step's velocities before any contact: what impacts report
    std::vector<float> radius, mass, invMass, gravity, damping;
    std::vector<float> triggerRadius;  // 0: no trigger area
    std::vector<uint16_t> materialOf, styleOf, groupOf;
    std::vector<uint8_t> layerOf, moving, exposed, supported;
    std::vector<ParticleBody2D*> bodies;
    std::vector<ParticleCollider2D*> solids, triggers;
    std::vector<Sync> sync;

    struct MaterialData {
        ParticleMaterial m;
        float restDensity = 0;  // of the lattice at the rest spacing, in kernel units
    };
    std::vector<MaterialData> materials;
    std::vector<std::string> tags;  // by group
    std::vector<uint8_t> sameTagReported;
    std::vector<std::string> styles;
    std::vector<ParentMap> parents, lastParents;  // this step's cache, and the last one's

    // The grid: cells in rows from the bottom, particles sorted by cell.
    float cell = 0.2f;
    float originX = 0, originY = 0;
    int columns = 0, rows = 0;
    std::vector<int> cellStart;  // columns * rows + 1
    std::vector<int> sortedSlot, cellOf;
    std::vector<float> sx, sy;  // positions in grid order, while the neighbours are found
    // Neighbours (slots) of each particle within the grid's reach, both ways round, listed by
    // the particle's place in grid order: nbStart[k] … nbStart[k + 1] for sortedSlot[k].
    std::vector<int> nbStart, nbList;
    std::vector<float> scratch;  // one particle's neighbour geometry during the relaxation
    std::vector<uint8_t> grain;  // this step: the particle is a grain
    int grains = 0;
    std::vector<std::pair<int, int>> grainPairs;

    // Colliders of the world near the particles, and the pieces binned by cell.
    std::vector<ShapeBody> shapes;
    std::vector<ShapePiece> pieces;
    std::vector<Vec2> verts, normals;
    std::vector<int> pieceCellStart, pieceList;
    std::vector<ShapePart> scratchParts;

    // Collider contacts of this step, for the body coupling and the reports.
    struct ShapeHit {
        int slot = 0;
        int shape = 0;
        int piece = 0;
        Vec2 normal;  // from the collider toward the particle
        Vec2 point;
        float depth = 0;  // before the push out
        Vec2 velocity;    // the particle's before the step's contacts
        // The velocity pass: accumulated impulses, and for a grain that does not give way the
        // speed at which the body is to leave it.
        float jn = 0, jt = 0, bias = 0;
        bool carried = false;
    };
    std::vector<ShapeHit> hits;

    std::vector<Found> found;
    struct Touch {
        PairKey key;
        ObjectId a, b;
        bool trigger = false;
        bool gone = false;  // left between steps: its exit is sent, the next step drops it
    };
    std::vector<Touch> touching;  // sorted by key: the pairs announced and not yet left
    // Each side's packed id and the pair's place in `touching`, sorted; emptied by each step and
    // made again on the first leave after it, so clearing a crowded pour costs a sort, not a pass
    // over the pairs for each particle.
    std::vector<std::pair<uint64_t, uint32_t>> touchIndex;
    size_t goneTouches = 0;
    uint64_t nextSerial = 0;
    std::unordered_map<uint64_t, uint64_t> shapeSerials, nextShapeSerials;  // collider id → serial
    struct Event {
        bool enter = false;
        Found data;
    };
    std::vector<Event> events;
    struct Pending {
        Ref<Rigidbody2D> body;
        Vec2 linear;
        float angular = 0;
    };
    std::vector<Pending> pending;  // the particles' pushes, for the bodies' next step

    uint64_t generation = 0;
    float stepDt = 0.02f;
    ParticleStats stats;
};

}  // namespace engine::particles_detail
