// The collider outlines drawn over the scene, for finding out why something falls through.
#include "engine/collider2d.h"
#include "engine/drawable.h"
#include "engine/joint2d.h"
#include "engine/physics.h"
#include "engine/registry.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"

namespace engine {

namespace {
class PhysicsDebugView : public Component, public Drawable {
    ENGINE_COMPONENT(PhysicsDebugView)
public:
    int SortingOrder() const override { return 1 << 30; }  // over everything else

protected:
    void Draw(Renderer& r) override {
        if (PhysicsWorld* w = GetGameObject().GetRuntime().Physics()) w->DrawColliders(r);
    }
};
}  // namespace

void PhysicsWorld::SetDebugDraw(bool on) {
    if (on == DebugDraw()) return;
    if (on) {
        GameObject* g = runtime.CreateObject("PhysicsDebugView");
        g->AddComponent<PhysicsDebugView>();
        runtime.DontDestroyOnLoad(g);
        debugView = g;
    } else {
        runtime.Destroy(debugView.Get());
        debugView.Reset();
    }
}

bool PhysicsWorld::DebugDraw() const {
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
