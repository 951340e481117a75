/*
 * Checks every ElementFill below a level's root and gathers faults as a place and a message,
 * without changing the level. Each fill is tested for its element, shape, spacing and count, then
 * laid out with the same Places call the game uses, so the number of particles is the real one.
 * Those numbers are summed for a last check over the whole level.
 */
#include "elements/element_fill_check.h"

#include <cmath>

#include "elements/element_fill.h"
#include "engine/game_object.h"
#include "engine/particles.h"

namespace {

// Whether a shape's corners make a polygon that does not cross itself.
bool Simple(const std::vector<engine::Vec2>& p) {
    auto cross = [](engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
        // Positive when b lies to the left of the line from o through a, so the sign tells the
        // side.
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            const engine::Vec2 a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            const float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
            // Two edges cross when each has its ends on opposite sides of the other. The corners
            // (0,0), (1,1), (1,0), (0,1) fail: the first and third edges meet in the middle.
            if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return false;
        }
    return true;
}

}  // namespace

std::vector<ElementFillFault> CheckElementFills(engine::GameObject& levelRoot) {
    std::vector<ElementFillFault> faults;
    int total = 0;
    engine::ForEachDescendant(levelRoot, [&](engine::GameObject& g) {
        ElementFill* fill = g.GetComponent<ElementFill>();
        if (!fill) return;
        const std::string at = engine::ObjectPath(g) + ": ElementFill.";
        // Remembered so that the empty-fill test below can tell whether this fill already has a
        // fault.
        const size_t before = faults.size();
        auto fault = [&](const char* field, std::string what) {
            faults.push_back({at + field, std::move(what)});
        };
        engine::GameObject* element = fill->element.Get();
        engine::ParticleBody2D* body = element ? element->GetComponent<engine::ParticleBody2D>() : nullptr;
        if (!element)
            fault("element", "expected an element to pour (\"@Prefabs/Elements/Water\", …)");
        else if (!body)
            fault("element", "expected a particle: a template with a ParticleBody2D, got " + element->Name());
        if (fill->points.empty()) {
            // Written as a negated comparison so that a NaN is reported as well.
            if (!(fill->size.x > 0) || !(fill->size.y > 0))
                fault("size", "expected a box of positive width and height");
        } else if (fill->points.size() < 3) {
            // With one or two corners ElementFill would quietly fall back to its box, so this is
            // reported rather than let through.
            fault("points", "expected three or more corners, got " + std::to_string(fill->points.size()));
        } else if (!Simple(fill->points) || !(fill->Area() > 0)) {
            fault("points", "expected a polygon that does not cross itself and has an inside");
        }
        if (fill->spacing < 0) fault("spacing", "expected 0 (from count) or more");
        if (fill->count < 0) fault("count", "expected 0 (as many as fit) or more");
        if (fill->spacing <= 0 && fill->count <= 0)
            fault("spacing", "expected a spacing or a count: with neither the fill stays empty");
        if (auto* c = element ? element->GetComponent<engine::ParticleCollider2D>() : nullptr) {
            const float diameter = 2 * std::fabs(c->Radius());
            // Only a spacing set by hand is tested, not one worked out from count. A radius of 0.1
            // gives a diameter of 0.2, so anything under 0.1 is reported.
            if (fill->spacing > 0 && fill->spacing < 0.5f * diameter)
                fault("spacing", "expected at least half the particle's diameter (" +
                                     std::to_string(diameter) + "), or they burst apart at the start");
        }
        const int n = int(fill->Places().size());
        // Compares the raw count, since Places has already cut n down to the maximum.
        if (fill->count > ElementFill::MaxParticles)
            fault("count", "expected at most " + std::to_string(ElementFill::MaxParticles));
        // Skipped when something else is wrong with this fill, as that is likely the reason
        // nothing fits.
        if (n == 0 && faults.size() == before) fault("size", "expected room for at least one particle");
        total += n;
    });
    // Fills that pass one by one can still be too many together: two of 2500 make 5000, over the
    // limit of 4000.
    if (total > ElementFill::MaxParticles)
        faults.push_back({engine::ObjectPath(levelRoot) + ": ElementFill",
                          "expected at most " + std::to_string(ElementFill::MaxParticles) +
                              " particles in the level's fills together, got " + std::to_string(total)});
    return faults;
}
