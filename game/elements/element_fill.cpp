/*
 * Lays particles out on a hexagonal lattice inside a box or polygon and spawns them from the pool
 * once. Start asks Places for the points, which takes its distance from Spacing; when only a count
 * is given, Spacing itself tries lattices through PlacesAt until enough points fit. Each spawned
 * particle is linked back here, so that switching it off lowers liveCount through ParticleOff.
 */
#include "elements/element_fill.h"

#include <algorithm>
#include <cmath>

#include "core/pool_manager.h"
#include "elements/metaball_particle_class.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace {
constexpr float kRowHeight = 0.8660254f;  // of the spacing, in a hexagonal lattice
}

void ElementFill::Fields(engine::Archive& a) {
    a.Field("element", element);
    a.Field("size", size);
    a.Field("points", points);
    a.Field("spacing", spacing);
    a.Field("count", count);
}

bool ElementFill::Inside(engine::Vec2 p) const {
    if (points.size() < 3) return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const engine::Vec2 a = points[i], b = points[j];
        // Even-odd rule: each edge crossed to the right of p flips the answer. The first test
        // passes only when the ends differ in y, so the division cannot be by zero, and a corner
        // shared by two edges is not counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float ElementFill::Area() const {
    if (points.size() < 3) return std::fabs(size.x * size.y);
    float twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 a = points[i], b = points[(i + 1) % points.size()];
        // Shoelace sum; its sign depends on the winding, hence the absolute value at the end.
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

float ElementFill::Spacing() const {
    if (spacing > 0) return spacing;
    if (count <= 0 || !(Area() > 0)) return 0;
    // The lattice that would hold exactly `count` loses some at the edges: close it up until
    // they all fit.
    float s = std::sqrt(Area() / (float(std::min(count, MaxParticles)) * kRowHeight));
    // PlacesAt stops at the same capped count, so the goal must be capped too. After 40 tries the
    // spacing is down to about 0.3 of the first guess and is used even if some still do not fit.
    for (int tries = 0; tries < 40 && int(PlacesAt(s).size()) < std::min(count, MaxParticles); ++tries)
        s *= 0.97f;
    return s;
}

std::vector<engine::Vec2> ElementFill::Places() const {
    return PlacesAt(Spacing());
}

std::vector<engine::Vec2> ElementFill::PlacesAt(float s) const {
    std::vector<engine::Vec2> out;
    if (!(s > 0)) return out;
    engine::Vec2 lo{-size.x * 0.5f, -size.y * 0.5f}, hi{size.x * 0.5f, size.y * 0.5f};
    if (points.size() >= 3) {
        lo = hi = points[0];
        for (engine::Vec2 p : points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    const int limit = count > 0 ? std::min(count, MaxParticles) : MaxParticles;
    const float dy = s * kRowHeight;
    int row = 0;
    // Odd rows are shifted by half a spacing: in a box 1 wide with s = 0.2 they start at x = -0.3,
    // even rows at -0.4. Reaching the limit leaves the upper part empty.
    for (float y = lo.y + s * 0.5f; y <= hi.y + 1e-4f && int(out.size()) < limit; y += dy, ++row)
        for (float x = lo.x + s * (row % 2 ? 1.0f : 0.5f); x <= hi.x + 1e-4f && int(out.size()) < limit;
             x += s)
            if (Inside({x, y})) out.push_back({x, y});
    return out;
}

void ElementFill::ParticleOff() {
    if (liveCount > 0) --liveCount;
}

void ElementFill::Start() {
    if (filled) return;
    // Set before the template is looked at, so a fill without one is not tried again.
    filled = true;
    engine::GameObject* templ = element.Get();
    if (!templ) return;
    PoolManager* pool = PoolManager::Instance();
    pool->CreatePool(templ, 0);
    for (engine::Vec2 at : Places()) {
        engine::GameObject* p = pool->Spawn(templ, &GetTransform(), engine::Vec3{at.x, at.y, 0});
        if (!p) continue;
        ++liveCount;
        if (auto* particle = p->GetComponent<MetaballParticleClass>()) {
            particle->SpawnerParent = this;
            particle->SetActive(true);
        }
    }
}
