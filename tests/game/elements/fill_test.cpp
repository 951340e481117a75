// Element fills: where a level's pool puts its particles, how it counts them, and what the level
// checker holds a fill to.
#include <gtest/gtest.h>

#include <cmath>

#include "elements/element_fill.h"
#include "elements/element_fill_check.h"
#include "elements/metaball_particle_class.h"
#include "elements_fixture.h"

namespace elements_test {
namespace {

using Fills = ElementScene;

// Uses bare ElementFill objects with no level loaded: the places follow from the shape, the
// spacing and the count alone, relative to the fill's own origin.
TEST_F(Fills, PlacesLieInsideOnALatticeFromTheBottomUp) {
    ElementFill box;
    box.size = {1.0f, 0.6f};
    box.spacing = 0.2f;
    // Each place takes up 0.04 × 0.866 ≈ 0.035 of the 0.6 area, which gives about 17; the margin
    // of 3 allows for what the edges cut off.
    const std::vector<engine::Vec2> inBox = box.Places();
    // About area / (s² · √3/2) of them.
    EXPECT_NEAR(float(inBox.size()), 0.6f / (0.04f * 0.866f), 3.0f);
    for (size_t i = 0; i < inBox.size(); ++i) {
        EXPECT_LE(std::fabs(inBox[i].x), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(inBox[i].y), 0.3f + 1e-4f);
        // Comparing with the earlier places only still covers each pair once; the small tolerance
        // absorbs float rounding.
        for (size_t j = 0; j < i; ++j) EXPECT_GE((inBox[i] - inBox[j]).Magnitude(), 0.2f - 1e-4f);
        if (i > 0) {
            EXPECT_GE(inBox[i].y, inBox[i - 1].y) << "row by row from the bottom";
        }
    }

    // A count alone: the spacing that fits it, and never more than asked.
    ElementFill counted;
    counted.size = {1.0f, 1.0f};
    counted.count = 10;
    EXPECT_EQ(counted.Places().size(), 10u);
    // The bound is the spacing at which ten lattice cells exactly cover the unit square: sqrt(1 /
    // 8.66) ≈ 0.34. The fitted spacing may be tighter than that, but not wider.
    EXPECT_LE(counted.Spacing(), std::sqrt(1.0f / (10 * 0.866f)));
    // Both: the spacing is kept and the count caps it, filling from the bottom.
    counted.spacing = 0.1f;
    // At 0.1 a row across this box holds about ten, so ten places stay in the lowest rows. The
    // last place is the highest, and it must still lie below -0.3 when the bottom edge is at -0.5.
    const auto capped = counted.Places();
    ASSERT_EQ(capped.size(), 10u);
    EXPECT_LT(capped.back().y, -0.3f);

    // A triangle: every place inside it.
    ElementFill tri;
    // Base 2 and height 1 give an area of 1, room for about 115 places at spacing 0.1. Asking for
    // more than 70 leaves slack for those lost along the slanted sides.
    tri.points = {{-1, 0}, {1, 0}, {0, 1}};
    tri.spacing = 0.1f;
    const auto inTri = tri.Places();
    EXPECT_NEAR(tri.Area(), 1.0f, 1e-5f);
    EXPECT_GT(inTri.size(), 70u);
    // The sides run from (±1, 0) up to (0, 1), so at height y the half-width is 1 - y: at y = 0.4
    // a place may reach x = ±0.6.
    for (engine::Vec2 p : inTri) EXPECT_LE(std::fabs(p.x), 1 - p.y + 1e-4f);

    ElementFill empty;
    EXPECT_TRUE(empty.Places().empty()) << "neither spacing nor count";
}

TEST_F(Fills, AFillPoursItsParticlesWhenTheLevelStartsAndCountsTheOnesStillOn) {
    ASSERT_TRUE(LoadFloor(Fill("Water", "Pool", 0, 0.3f, 1.2f, 0.5f, 0.2f)));
    auto* fill = Find("Pool")->GetComponent<ElementFill>();
    EXPECT_EQ(Particles("Water"), 0) << "nothing before the level's first frame";
    run.Step(0.02f);
    // The expected number is taken from Places() and not written down, so the test ties the pour
    // to the lattice whatever its exact size.
    const int n = int(fill->Places().size());
    EXPECT_EQ(Particles("Water"), n);
    EXPECT_EQ(fill->LiveCount(), n);
    // Poured particles sit beneath the fill's object, which is how this lookup finds them; each
    // also refers back to its fill through SpawnerParent.
    std::vector<MetaballParticleClass*> drops =
        Find("Pool")->GetComponentsInChildren<MetaballParticleClass>();
    ASSERT_EQ(int(drops.size()), n);
    for (auto* d : drops) {
        EXPECT_EQ(d->SpawnerParent.Get(), fill);
        EXPECT_TRUE(d->Active());
    }
    // No step runs between switching off and counting, so both counts must drop at once. The
    // objects are switched off, not destroyed, which is why drops[0] can still be read at the end.
    drops[0]->SetActive(false);
    drops[1]->SetActive(false);
    EXPECT_EQ(fill->LiveCount(), n - 2);
    EXPECT_EQ(Particles("Water"), n - 2) << "a switched-off particle leaves the solver";
    EXPECT_FALSE(drops[0]->Active());
}

TEST_F(Fills, TheCheckerNamesTheFillAndWhatIsWrongWithIt) {
    struct Case {
        const char* name;
        const char* fill;  // the ElementFill's fields
        const char* where;
        const char* says;  // empty: no fault
    };
    // Rows after the first each spoil one thing in a workable fill. In Bowtie, for example, the
    // edges (0, 0)–(1, 1) and (1, 0)–(0, 1) cross at (0.5, 0.5).
    const Case cases[] = {
        {"Good", R"("element": "@Prefabs/Elements/Water", "size": [1, 1], "spacing": 0.16)", "", ""},
        {"NoElement", R"("size": [1, 1], "spacing": 0.16)", "ElementFill.element", "expected an element"},
        {"NotAParticle", R"("element": "@Prefabs/Objects/Rock", "size": [1, 1], "spacing": 0.2)",
         "ElementFill.element", "a template with a ParticleBody2D"},
        {"FlatBox", R"("element": "@Prefabs/Elements/Water", "size": [1, 0], "spacing": 0.16)",
         "ElementFill.size", "positive width and height"},
        {"TwoCorners", R"("element": "@Prefabs/Elements/Water", "points": [[0, 0], [1, 1]], "spacing": 0.16)",
         "ElementFill.points", "three or more corners"},
        {"Bowtie",
         R"("element": "@Prefabs/Elements/Water", "points": [[0, 0], [1, 1], [1, 0], [0, 1]], "spacing": 0.16)",
         "ElementFill.points", "does not cross itself"},
        {"Neither", R"("element": "@Prefabs/Elements/Water", "size": [1, 1])", "ElementFill.spacing",
         "a spacing or a count"},
        {"Crammed", R"("element": "@Prefabs/Elements/Water", "size": [1, 1], "spacing": 0.05)",
         "ElementFill.spacing", "half the particle's diameter"},
        {"TooMany", R"("element": "@Prefabs/Elements/Water", "size": [1, 1], "count": 5000)",
         "ElementFill.count", "at most 4000"},
        {"Tiny", R"("element": "@Prefabs/Elements/Water", "size": [0.05, 0.05], "spacing": 0.2)",
         "ElementFill.size", "room for at least one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            R"({"name": "Lv_900", "children": [{"name": "Pool", "components": [{"type": "ElementFill", )" +
            std::string(c.fill) + "}]}]}";
        // The text is only parsed into a template and never placed in a scene, since the checker
        // works on the template itself.
        engine::OwnedTemplate built = run->Templates().Parse(text, c.name);
        ASSERT_TRUE(built) << logs.Text();
        const std::vector<ElementFillFault> faults = CheckElementFills(*built.Get());
        if (!*c.says) {
            // The message after << is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(faults.empty()) << faults.front().where << ": " << faults.front().what;
            continue;
        }
        ASSERT_FALSE(faults.empty());
        // Only the first fault is examined, so a case may raise others. The place must match in
        // full, while the explanation need only contain the given phrase.
        EXPECT_EQ(faults[0].where, std::string("Lv_900/Pool: ") + c.where);
        EXPECT_NE(faults[0].what.find(c.says), std::string::npos) << faults[0].what;
    }
    // Fills that are each fine but together too many for a phone.
    const std::string two = R"({"name": "Lv_901", "children": [
        {"name": "A", "components": [{"type": "ElementFill", "element": "@Prefabs/Elements/Water", "size": [1, 1], "count": 2500}]},
        {"name": "B", "components": [{"type": "ElementFill", "element": "@Prefabs/Elements/Magma", "size": [1, 1], "count": 2500}]}]})";
    engine::OwnedTemplate both = run->Templates().Parse(two, "two");
    ASSERT_TRUE(both);
    const std::vector<ElementFillFault> faults = CheckElementFills(*both.Get());
    // Each fill's 2500 is under the 4000 allowed for one, so only the sum, 2500 + 2500 = 5000, is
    // faulted: once, against the level's root and neither child.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].where, "Lv_901: ElementFill");
    EXPECT_NE(faults[0].what.find("got 5000"), std::string::npos);
}

}  // namespace
}  // namespace elements_test
