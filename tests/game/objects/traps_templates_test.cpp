// Every trap template places cleanly, and every picture it draws is one of ours and parses: a
// typo in a sprite path would otherwise only show as a missing picture in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/sprite_renderer.h"
#include "objects/traps/bear_trap.h"
#include "objects/traps/dragon_head.h"
#include "objects/traps/fan.h"
#include "objects/traps/trigger_spike.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

using TrapTemplates = TrapScene;

const char* const kTemplates[] = {"ArrowTrap", "BearTrap",      "BrickDebris", "DragonHead",      "Fan",
                                  "Mine",      "MineExplosion", "MineRope",    "RedBrick",        "Saw",
                                  "Spike",     "SpikeHanging",  "SpikeSwitch", "TowerBackground", "TrapArrow",
                                  "Wall",      "WallCorner",    "WallCreation"};

TEST_F(TrapTemplates, EachPlacesAndDrawsOnlyPicturesThatExist) {
    std::set<std::string> drawn;
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        engine::GameObject* g = run->InstantiateTemplate(std::string("Prefabs/Objects/Traps/") + name);
        ASSERT_NE(g, nullptr) << logs.Text();
        run.Step(0.1f);
        auto collect = [&] {
            for (auto* r : g->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                EXPECT_NE(r->Picture(), nullptr) << r->sprite;
                drawn.insert(r->sprite);
            }
        };
        collect();
        // A fired switch shows its pressed plate.
        if (auto* plate = g->GetComponent<TriggerSpike>()) {
            plate->OnHit();
            collect();
        }
        run->DestroyImmediate(g);
    }
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "")) << logs.Text();
    // Pictures nothing draws are dead weight in the assets.
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(PINFALL_ASSETS_DIR) + "/Sprites/Traps"))
        EXPECT_TRUE(drawn.count("Sprites/Traps/" + file.path().stem().string()))
            << file.path().filename() << " is drawn by no template";
}

// The level the traps are shown in: everything placed together plays for a while without a
// fault, the dragon breathes and the fan runs.
TEST_F(TrapTemplates, TheShowcaseLevelPlaysCleanly) {
    ASSERT_TRUE(Load("AllTraps"));
    run.Step(6);
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "")) << logs.Text();
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "[Sprite]")) << logs.Text();
    EXPECT_TRUE(Get<DragonHead>("Object/DragonHead")->IsActive());
    EXPECT_GT(Get<Fan>("Object/Fan")->CurrentSpeed(), 0);
    EXPECT_TRUE(Get<BearTrap>("Object/BearTrapShut")->IsActive()) << "the rock dropped on it";
    EXPECT_FALSE(Get<BearTrap>("Object/BearTrap")->IsActive());
}

}  // namespace
}  // namespace traps_test
