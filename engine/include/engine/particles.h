#pragma once
// Particles: the many small circles of liquids, gas and grains, on a solver of their own beside
// Box2D. Plain Box2D circles cost tens of milliseconds a step by the thousand; these cost a
// fraction of one.
//
// To game code a particle is still a scene object with a tag, a layer, a circle collider
// (ParticleCollider2D, a CircleCollider2D) and a body (ParticleBody2D), and its components hear
// OnCollisionEnter2D / OnTriggerEnter2D and their exits like any others, after the physics step,
// right after the world's own contact calls. The body moves the object: a transform moved by code
// teleports the particle, the particle writes its position back after each step. Switching the
// object off takes the particle out of the solver; the particles it touched hear their exits then.
//
// What the solver does with them: liquids keep their volume and hold together (a pressure and a
// near pressure between neighbours within a few radii), a gas only pushes its neighbours away,
// grains are hard circles with friction. Every static, kinematic and dynamic collider of the world
// contains them; dynamic bodies push particles and are pushed back (particles resting on the
// ground carry what lies on them). Triggers of the world hear particles enter and leave.
//
// Contacts between two particles are reported only across tags (water meeting magma), never
// between particles of one tag (a pool touching itself is no event), unless
// ParticleWorld::ReportSameTag says so. Particles touch when their circles come within a small
// margin of each other; they part a little farther out, so a resting pool does not flicker.
//
// Particles do not turn (their angular drag is kept for templates but means nothing) and the
// world's queries (casts, overlaps, the pointer) do not see them; ParticleWorld has its own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/rigidbody2d.h"

namespace engine {

class Runtime;
class ComponentRegistry;
class ParticleBody2D;

namespace particles_detail {
class Solver;
}

// How a particle behaves among its neighbours. Stored inline on the body as "material".
struct ParticleMaterial {
    enum class Kind {
        Liquid = 0,  // keeps its volume, flows; with cohesive off, a gas that fills its room
        Grain = 1,   // a hard circle: piles up, rolls, carries weight
    };
    Kind kind = Kind::Liquid;
    float spacing = 1.0f;       // rest distance between liquid neighbours, in diameters
    float reach = 2.0f;         // how far a liquid particle feels its neighbours, in rest distances
    float stiffness = 300;      // how hard a liquid resists being squeezed (rest distances/s²)
    float nearStiffness = 900;  // how hard close neighbours are kept apart (rest distances/s²)
    bool cohesive = true;       // a liquid holds together; a gas only pushes
    float viscosity = 0.3f;     // evens out neighbours' speeds (0 … 1 per step)
    float friction = 0.3f;      // against colliders and grains
    float bounciness = 0;       // off colliders
    void Fields(Archive& a);
    bool operator==(const ParticleMaterial&) const = default;
};

// The moving part of a particle. Stored fields: bodyType (0 dynamic, 1 kinematic, 2 static: the
// last two stay where they are and block the others), mass, useAutoMass (mass from the solid
// collider's density and area), gravityScale, drag, angularDrag, material, style (the look the
// particle renderer gives it).
class ParticleBody2D : public Component {
    ENGINE_COMPONENT(ParticleBody2D)
public:
    ~ParticleBody2D() override;
    void Fields(Archive& a) override;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    float Mass() const;
    void SetMass(float value);  // switches useAutoMass off
    bool UseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool value);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value) { angularDrag = value; }
    const ParticleMaterial& Material() const { return material; }
    void SetMaterial(const ParticleMaterial& value);
    const std::string& Style() const { return style; }
    void SetStyle(std::string value);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    // The velocity of the last step before its contacts: how fast it struck what it met, for
    // contact handlers (Velocity() is what the contacts left it with).
    Vec2 ImpactVelocity() const;
    // Force: spread over the next step. Impulse: a change of momentum now.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    Vec2 Position() const;
    void SetPosition(Vec2 p);  // teleports the particle and its object
    // Takes the object's place and size now, after code moved or scaled it (the step would only
    // see it when it next begins, and a frame drawn before then would show the old ones).
    void ReadTransform();
    // The solid collider's radius in the world (0 without one).
    float Radius() const;
    // True while the solver holds this particle.
    bool InWorld() const { return slot >= 0; }
    // No particle lies on top of it: it is at the surface of its pool (for smoke and steam).
    bool Exposed() const;

    // The body a particle collider rides on; nullptr for any other collider.
    static ParticleBody2D* Of(const Collider2D& collider);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class particles_detail::Solver;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 0.05f;
    bool useAutoMass = false;
    float gravityScale = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    ParticleMaterial material;
    std::string style;
    Vec2 velocity;  // kept while out of the solver
    int32_t slot = -1;
    particles_detail::Solver* solver = nullptr;
};

// The particle's circle. Solid, it is the particle's size; as a trigger (on the particle's object
// or a child of it) it is an area around the particle that hears what enters it. It rides on the
// nearest ParticleBody2D up the hierarchy and never enters Box2D: AttachedRigidbody() and
// InWorld() say nothing for it; ParticleBody2D::Of does.
class ParticleCollider2D : public CircleCollider2D {
    ENGINE_COMPONENT(ParticleCollider2D)
public:
    ~ParticleCollider2D() override;
    // The radius in the collider's own units; the world size follows the object's scale, which
    // is read again whenever the object's own scale changes.
    void SetRadius(float value);
    // Solid or trigger. Change them through a ParticleCollider2D (Collider2D's own setters do not
    // reach the solver).
    void SetIsTrigger(bool value);
    ParticleBody2D* Body() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class particles_detail::Solver;
    bool attached = false;
    uint64_t serial = 0;  // the solver's name for it in contact pairs
};

// What one step cost and found, for benchmarks and tests.
struct ParticleStats {
    int particles = 0;
    int neighbourPairs = 0;    // within reach of each other, counted once
    int shapeContacts = 0;     // particles touching colliders of the world
    int reportedContacts = 0;  // pairs game code hears about
    double milliseconds = 0;   // the last step's solve, contact calls excluded
};

// The run's particles. Made on first use; it steps inside the physics world's step.
class ParticleWorld {
public:
    static ParticleWorld& Of(Runtime& runtime);
    // nullptr until some particle has been made in the run.
    static ParticleWorld* Find(Runtime& runtime);

    int Count() const;
    const ParticleStats& Stats() const;

    // Particles of one tag hear each other too (off unless asked).
    void ReportSameTag(std::string_view tag, bool report = true);

    // Particles whose solid circle overlaps the circle, in the solver's order.
    std::vector<ParticleBody2D*> OverlapCircle(Vec2 center, float radius) const;

    // For drawing: the particles as they stand after the last step, in the solver's order.
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float radius;
        int style;  // index into Styles()
        bool exposed;
    };
    void Snapshot(std::vector<Particle>& out) const;
    const std::vector<std::string>& Styles() const;
    // Bumped whenever a particle comes or goes, so a drawer can tell a still scene.
    uint64_t Generation() const;

    particles_detail::Solver& Internal() { return *solver; }

    ParticleWorld();
    ~ParticleWorld();
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

private:
    std::unique_ptr<particles_detail::Solver> solver;
};

// ParticleBody2D, ParticleCollider2D and the particle renderer.
void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace engine
