#include "objects/spike_ball.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/collider2d.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "objects/interfaces.h"
#include "objects/palette.h"

void SpikeBall::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("sortingOrder", sortingOrder);
    a.Field("spikes", spikes);
}

void SpikeBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.rigidbody || !collision.gameObject) return;
    if (IHit* hit = FindContact<IHit>(*collision.gameObject)) hit->OnHit();
}

void SpikeBall::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    const engine::Vec3 s = t.LossyScale();
    const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    float radius = 0.5f * scale;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) radius = circle->Radius() * scale;
    const engine::Vec2 c = t.Position().XY();
    const float turn = t.EulerAngles().z * engine::kDeg2Rad;
    // The collider is the core and the spikes' tips alike: the body sits inside at 70 %.
    const float core = radius * 0.7f;
    const int n = std::max(spikes, 3);
    for (int i = 0; i < n; ++i) {
        const float a = turn + i * (2 * engine::kPi / n);
        const float half = engine::kPi / n * 0.6f;
        std::vector<engine::Vec2> spike{
            c + engine::Vec2{std::cos(a - half), std::sin(a - half)} * (core * 0.95f),
            c + engine::Vec2{std::cos(a), std::sin(a)} * radius,
            c + engine::Vec2{std::cos(a + half), std::sin(a + half)} * (core * 0.95f)};
        r.FillPolygon(spike, Palette::SteelLight);
    }
    r.FillCircle(c, core, Palette::Iron);
    r.FillCircle(c + engine::Vec2{-0.3f, 0.3f} * core, core * 0.25f, Palette::SteelDark);
}
