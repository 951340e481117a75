// The particle components and the world's public face; the solver does the work.
#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/particles_renderer.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "particles_internal.h"

namespace engine {

using particles_detail::Solver;

void ParticleMaterial::Fields(Archive& a) {
    a.Field("kind", kind);
    a.Field("spacing", spacing);
    a.Field("reach", reach);
    a.Field("stiffness", stiffness);
    a.Field("nearStiffness", nearStiffness);
    a.Field("cohesive", cohesive);
    a.Field("viscosity", viscosity);
    a.Field("friction", friction);
    a.Field("bounciness", bounciness);
}

// ---- ParticleBody2D -------------------------------------------------------------------------

ParticleBody2D::~ParticleBody2D() {
    // The solver's arrays hold a raw pointer to each body, so one that still has a slot must leave
    // them before it goes.
    if (solver && slot >= 0) solver->Remove(*this);
}

// Velocity is not among these: an archive carries the settings, not the motion.
void ParticleBody2D::Fields(Archive& a) {
    a.Field("bodyType", bodyType);
    a.Field("mass", mass);
    a.Field("useAutoMass", useAutoMass);
    a.Field("gravityScale", gravityScale);
    a.Field("drag", drag);
    a.Field("angularDrag", angularDrag);
    a.Field("material", material);
    a.Field("style", style);
}

void ParticleBody2D::OnEnable() {
    ParticleWorld::Of(GetGameObject().GetRuntime()).Internal().Add(*this);
}

void ParticleBody2D::OnDisable() {
    if (solver) solver->Remove(*this);
}

void ParticleBody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType) return;
    bodyType = type;
    // Refresh() is handed only the body, so the field has to be written first. Without a slot the
    // field alone keeps the setting. The other setters follow the same order.
    if (solver && slot >= 0) solver->Refresh(*this);
}

float ParticleBody2D::Mass() const {
    // With a slot the solver's own array answers; the field holds what was loaded or set by hand.
    return solver && slot >= 0 ? solver->MassOf(slot) : mass;
}

void ParticleBody2D::SetMass(float value) {
    // Zero and negative masses become 1e-6, which keeps divisions by the mass finite. A mass set
    // by hand also ends auto mass, and both fields are in place before the solver reads them.
    mass = std::max(value, 1e-6f);
    useAutoMass = false;
    if (solver && slot >= 0) solver->Refresh(*this);
}

void ParticleBody2D::SetUseAutoMass(bool value) {
    useAutoMass = value;
    if (solver && slot >= 0) solver->Refresh(*this);
}

void ParticleBody2D::SetGravityScale(float value) {
    gravityScale = value;
    if (solver && slot >= 0) solver->Refresh(*this);
}

void ParticleBody2D::SetDrag(float value) {
    drag = std::max(value, 0.0f);
    if (solver && slot >= 0) solver->Refresh(*this);
}

void ParticleBody2D::SetMaterial(const ParticleMaterial& value) {
    material = value;
    if (solver && slot >= 0) solver->Refresh(*this);
}

void ParticleBody2D::SetStyle(std::string value) {
    style = std::move(value);
    if (solver && slot >= 0) solver->Refresh(*this);
}

Vec2 ParticleBody2D::Velocity() const {
    return solver && slot >= 0 ? solver->Velocity(slot) : velocity;
}

Vec2 ParticleBody2D::ImpactVelocity() const {
    // The solver gives the velocity from before the step's contacts, or the current one for a slot
    // its impact arrays do not reach yet.
    return solver && slot >= 0 ? solver->ImpactVelocity(slot) : velocity;
}

void ParticleBody2D::SetVelocity(Vec2 v) {
    velocity = v;
    if (solver && slot >= 0) solver->SetVelocity(slot, v);
}

void ParticleBody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (solver && slot >= 0) {
        solver->AddForce(slot, force, mode);
    } else if (mode == ForceMode2D::Impulse) {
        // Without a slot an impulse still counts, through the field: (4, 0) on a mass of 2 adds
        // (2, 0). A force in another mode is dropped, as there is no step to spread it over. The
        // floor is needed because Fields() can load a mass that never went through SetMass().
        velocity += force / std::max(mass, 1e-6f);
    }
}

Vec2 ParticleBody2D::Position() const {
    return solver && slot >= 0 ? solver->Position(slot) : GetTransform().Position().XY();
}

void ParticleBody2D::SetPosition(Vec2 p) {
    if (solver && slot >= 0) {
        solver->Teleport(slot, p);
    } else {
        Vec3 at = GetTransform().Position();
        // The particles live in the plane, so the object keeps its own z.
        GetTransform().SetPosition({p.x, p.y, at.z});
    }
}

void ParticleBody2D::ReadTransform() {
    // Without a slot there is nothing to bring up to date: Position() reads the transform itself.
    if (solver && slot >= 0) solver->ReadTransform(slot);
}

float ParticleBody2D::Radius() const {
    return solver && slot >= 0 ? solver->Radius(slot) : 0.0f;
}

bool ParticleBody2D::Exposed() const {
    return solver && slot >= 0 && solver->Exposed(slot);
}

ParticleBody2D* ParticleBody2D::Of(const Collider2D& collider) {
    // The cast gives null for other kinds of collider, and Body() may give null too, so callers
    // must check.
    auto* c = dynamic_cast<const ParticleCollider2D*>(&collider);
    return c ? c->Body() : nullptr;
}

// ---- ParticleCollider2D ---------------------------------------------------------------------

ParticleCollider2D::~ParticleCollider2D() {
    // Find() can answer null where Of() always hands back a world, so a collider that goes after
    // its world has nothing to detach from.
    if (attached)
        if (auto* w = ParticleWorld::Find(GetGameObject().GetRuntime())) w->Internal().Detach(*this);
}

void ParticleCollider2D::OnEnable() {
    ParticleWorld::Of(GetGameObject().GetRuntime()).Internal().Attach(*this);
}

void ParticleCollider2D::OnDisable() {
    if (auto* w = ParticleWorld::Find(GetGameObject().GetRuntime())) w->Internal().Detach(*this);
}

void ParticleCollider2D::SetRadius(float value) {
    // The base takes the new radius first, so that it is in place when the solver refreshes the
    // shape. The body is looked up because it may sit on a parent object.
    CircleCollider2D::SetRadius(value);
    if (ParticleBody2D* body = Body())
        if (auto* w = ParticleWorld::Find(GetGameObject().GetRuntime())) w->Internal().RefreshShape(*body);
}

void ParticleCollider2D::SetIsTrigger(bool value) {
    if (value == IsTrigger()) return;
    auto* w = ParticleWorld::Find(GetGameObject().GetRuntime());
    // The solver lists solids and triggers apart, so the collider leaves before its flag changes
    // and joins again after. Setting the flag it already has returns above and disturbs neither
    // list.
    if (w && attached) w->Internal().Detach(*this);
    CircleCollider2D::SetIsTrigger(value);
    // It may have been turned away as a second solid circle: it is welcome as a trigger.
    if (w && IsActiveAndEnabled()) w->Internal().Attach(*this);
}

ParticleBody2D* ParticleCollider2D::Body() const {
    // The search starts at the collider's own object and climbs. A disabled body does not end it:
    // with one here and an enabled one on the parent, the parent's is the answer.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* b = o->GetComponent<ParticleBody2D>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

// ---- ParticleWorld --------------------------------------------------------------------------

ParticleWorld::ParticleWorld() : solver(std::make_unique<Solver>()) {}
// Deleting through the unique_ptr needs the whole Solver type, which particles_internal.h supplies
// here.
ParticleWorld::~ParticleWorld() = default;

ParticleWorld& ParticleWorld::Of(Runtime& runtime) {
    ParticleWorld& w = runtime.State().Get<ParticleWorld>();
    // The constructor makes a solver without a runtime, so it is bound here, on the way to its
    // first use.
    if (!w.solver->GetRuntime()) w.solver->Bind(runtime);
    return w;
}

ParticleWorld* ParticleWorld::Find(Runtime& runtime) {
    return runtime.State().Find<ParticleWorld>();
}

int ParticleWorld::Count() const {
    return solver->Count();
}

const ParticleStats& ParticleWorld::Stats() const {
    return solver->Stats();
}

void ParticleWorld::ReportSameTag(std::string_view tag, bool report) {
    solver->ReportSameTag(tag, report);
}

std::vector<ParticleBody2D*> ParticleWorld::OverlapCircle(Vec2 center, float radius) const {
    return solver->OverlapCircle(center, radius);
}

void ParticleWorld::Snapshot(std::vector<Particle>& out) const {
    solver->Snapshot(out);
}

const std::vector<std::string>& ParticleWorld::Styles() const {
    // A particle's style is an index into this list. ParticleRenderer matches the names to its own
    // styles again when the count changes, so an index already given out must keep its name.
    return solver->Styles();
}

uint64_t ParticleWorld::Generation() const {
    return solver->Generation();
}

void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.Register<ParticleBody2D>();
    registry.Register<ParticleCollider2D>();
    registry.Register<ParticleRenderer>();
}

}  // namespace engine
