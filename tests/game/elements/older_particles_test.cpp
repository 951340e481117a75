// The older kind of element particle, a plain rigid body with a state of its own. (References in
// a level are paths from its root, hence the names.)
#include <gtest/gtest.h>

#include "elements/dynamic_particle_config.h"
#include "elements_fixture.h"

namespace elements_test {
namespace {

using OlderParticles = ElementScene;

// Writes the JSON of one particle whose references point back at itself by name, so it has to sit
// at the top of the level, and two particles in one level need different names. Old("Water", ...)
// gets Water/Image as its picture, the child that starts switched off.
std::string Old(const char* name, float x, float y, int state) {
    return R"({"name": ")" + std::string(name) + R"(", "tag": "DynamicParticle", "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "components": [
        {"type": "Rigidbody2D", "mass": 0.05}, {"type": "CircleCollider2D", "radius": 0.1},
        {"type": "DynamicParticleConfig", "currentState": )" +
           std::to_string(state) + R"(, "Rib": ")" + name + R"(", "Col": ")" + name +
           R"(", "currentImage": ")" + name + R"(/Image",
         "stone": "@Prefabs/Elements/Stone"}],
        "children": [{"name": "Image", "active": false}]})";
}

TEST_F(OlderParticles, LavaLandingOnWaterLeavesOneStoneForBoth) {
    ASSERT_TRUE(LoadFloor(Old("Water", 0, 0.1f, 4) + "," + Old("Lava", 0, 1, 2)));
    // These references turn false once their objects are destroyed, which the last checks rely on.
    // The raw pointer w does not, so it is used only before the long step.
    engine::Ref<engine::GameObject> water = Find("Water"), lava = Find("Lava");
    auto* w = water->GetComponent<DynamicParticleConfig>();
    EXPECT_EQ(w->State(), DynamicParticleConfig::STATES::WATER) << "a particle made with no state is water";
    EXPECT_TRUE(Find("Water/Image")->ActiveSelf());
    run.Step(1.5f);
    EXPECT_FALSE(water);
    EXPECT_FALSE(lava);
    EXPECT_EQ(Particles("Stone"), 1);
}

TEST_F(OlderParticles, StatesSetTheirWeightAndNoStateAtAllIsGone) {
    ASSERT_TRUE(LoadFloor(Old("Drop", 0, 0.1f, 0)));
    engine::Ref<engine::GameObject> drop = Find("Drop");
    auto* p = drop->GetComponent<DynamicParticleConfig>();
    auto* body = drop->GetComponent<engine::Rigidbody2D>();
    p->SetState(DynamicParticleConfig::STATES::GAS);
    EXPECT_FLOAT_EQ(body->GravityScale(), 2);
    p->SetState(DynamicParticleConfig::STATES::STONE);
    EXPECT_FLOAT_EQ(p->particleLifeTime, 1.5f);
    // Setting the state it already has must change nothing; a second halving would leave 0.75.
    p->SetState(DynamicParticleConfig::STATES::STONE);  // unchanged: not halved again
    EXPECT_FLOAT_EQ(p->particleLifeTime, 1.5f);
    // Removal is checked only after a step, through the reference; p and body must not be used
    // past that point.
    p->SetState(DynamicParticleConfig::STATES::NONE);
    run.Step(0.02f);
    EXPECT_FALSE(drop);
}

}  // namespace
}  // namespace elements_test
