// Every trap template places cleanly, and every picture it draws is one of ours and parses: a
// typo in a sprite path would otherwise only show as a missing picture in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/sprite_renderer.h"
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

}  // namespace
}  // namespace traps_test
