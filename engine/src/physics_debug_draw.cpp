// The collider outlines drawn over the scene, for finding out why something falls through.
#include <cmath>

#include "engine/collider2d.h"
#include "engine/drawable.h"
#include "engine/joint2d.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/registry.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "physics_internal.h"

namespace engine {

namespace physics_detail {

// Outlines the shapes Box2D itself holds, posed by the Box2D body transforms, so a transform
// change that has not been synced yet does not show. SetDebugDraw creates an object carrying a
// PhysicsDebugView; when the renderer reaches that component, it asks the run's PhysicsWorld to
// draw, which ends in World::Draw walking bodies, their fixtures and then the joints. The on/off
// state is no separate flag: it is read from the debugView handle. The component registration sits
// here too, because PhysicsDebugView can be named only inside this file.
void World::Draw(Renderer& r) {
    const float width = 0.03f;
    bodies.ForEach([&](BodyHandle, const BodyState& b) {
        const b2Body* body = b.body;
        // Green stays for static bodies; kinematic ones turn blue, and dynamic ones orange while
        // awake or grey while asleep.
        Color solid = Color::Rgb(80, 220, 100);
        if (body->GetType() == b2_kinematicBody) solid = Color::Rgb(90, 160, 255);
        if (body->GetType() == b2_dynamicBody)
            solid = body->IsAwake() ? Color::Rgb(255, 160, 60) : Color::Rgb(150, 150, 150);
        const b2Transform& xf = body->GetTransform();
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // Yellow for a sensor overrides the body's colour, so a trigger looks the same whether
            // its body is awake or not.
            Color col = f->IsSensor() ? Color::Rgb(250, 230, 70) : solid;
            const b2Shape* s = f->GetShape();
            switch (s->GetType()) {
                case b2Shape::e_circle: {
                    auto* c = static_cast<const b2CircleShape*>(s);
                    Vec2 center = FromB2(b2Mul(xf, c->m_p));
                    const int n = 24;
                    for (int i = 0; i < n; ++i) {
                        // Each step spans 360 / 24 = 15 degrees, and the last one (i = 23) ends at
                        // the full turn, which closes the ring.
                        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
                        r.Line(center + Vec2{std::cos(a0), std::sin(a0)} * c->m_radius,
                               center + Vec2{std::cos(a1), std::sin(a1)} * c->m_radius, width, col);
                    }
                    // A spoke shows the body turning.
                    r.Line(center, center + FromB2(b2Mul(xf.q, b2Vec2(c->m_radius, 0))), width, col);
                    break;
                }
                case b2Shape::e_polygon: {
                    auto* p = static_cast<const b2PolygonShape*>(s);
                    // The modulo joins the last corner to the first: with 4 corners, i = 3 draws
                    // from corner 3 to corner 0.
                    for (int i = 0; i < p->m_count; ++i)
                        r.Line(FromB2(b2Mul(xf, p->m_vertices[i])),
                               FromB2(b2Mul(xf, p->m_vertices[(i + 1) % p->m_count])), width, col);
                    break;
                }
                case b2Shape::e_edge: {
                    auto* e = static_cast<const b2EdgeShape*>(s);
                    r.Line(FromB2(b2Mul(xf, e->m_vertex1)), FromB2(b2Mul(xf, e->m_vertex2)), width, col);
                    break;
                }
                case b2Shape::e_chain: {
                    auto* c = static_cast<const b2ChainShape*>(s);
                    // No wrap here, since a chain may be open: 5 vertices give 4 segments. Box2D
                    // stores a loop with its first vertex repeated at the end, so loops still
                    // close.
                    for (int i = 0; i + 1 < c->m_count; ++i)
                        r.Line(FromB2(b2Mul(xf, c->m_vertices[i])), FromB2(b2Mul(xf, c->m_vertices[i + 1])),
                               width, col);
                    break;
                }
                default:
                    break;
            }
        }
    });
    joints.ForEach([&](JointHandle, const JointState& j) {
        if (j.b2joint)
            r.Line(FromB2(j.b2joint->GetAnchorA()), FromB2(j.b2joint->GetAnchorB()), width, Color::White());
    });
}

}  // namespace physics_detail

void PhysicsWorld::DrawColliders(Renderer& r) {
    world->Draw(r);
}

namespace {
class PhysicsDebugView : public Component, public Drawable {
    ENGINE_COMPONENT(PhysicsDebugView)
public:
    int SortingOrder() const override { return 1 << 30; }  // over everything else

protected:
    void Draw(Renderer& r) override {
        // A run can be without physics, in which case nothing is drawn.
        if (PhysicsWorld* w = GetGameObject().GetRuntime().Physics()) w->DrawColliders(r);
    }
};
}  // namespace

void PhysicsWorld::SetDebugDraw(bool on) {
    // Compares with the live state, so if the view object was destroyed elsewhere, switching on
    // again builds a new one.
    if (on == DebugDraw()) return;
    if (on) {
        GameObject* g = runtime.CreateObject("PhysicsDebugView");
        g->AddComponent<PhysicsDebugView>();
        // Keeps the view through scene loads; otherwise the outlines would vanish with the scene
        // they were switched on in.
        runtime.DontDestroyOnLoad(g);
        debugView = g;
    } else {
        runtime.Destroy(debugView.Get());
        debugView.Reset();
    }
}

bool PhysicsWorld::DebugDraw() const {
    // An object can be marked destroyed while the handle still reaches it, so both are checked.
    return debugView.Alive() && !debugView->Destroyed();
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>();
    registry.Register<BoxCollider2D>();
    registry.Register<CircleCollider2D>();
    registry.Register<CapsuleCollider2D>();
    registry.Register<PolygonCollider2D>();
    registry.Register<EdgeCollider2D>();
    registry.Register<DistanceJoint2D>();
    registry.Register<PhysicsDebugView>();
}

}  // namespace engine
