// The headless level player in-process over a fixture level (taps and swipes land where the
// script says, through the level's camera), its script reader, and the shipped levels played as
// designed.
#include "level_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/json_value.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "test_runtime.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPlayAssets = fs::path(PINFALL_FIXTURES_DIR) / "PlayLevels";

// Records what reaches its object: presses and releases, and where the pointer was while held.
class TapProbe final : public engine::Component {
    ENGINE_COMPONENT(TapProbe)
public:
    std::vector<engine::Vec2> downs, ups, held;
    std::vector<long> downFrames;

protected:
    void OnPointerDown(const engine::PointerEvent& ev) override {
        downs.push_back(ev.world);
        downFrames.push_back(GetGameObject().GetRuntime().GetTime().frameCount);
    }
    void OnPointerUp(const engine::PointerEvent& ev) override { ups.push_back(ev.world); }
    void Update() override {
        const engine::Input& in = GetGameObject().GetRuntime().GetInput();
        if (in.GetMouseButton()) held.push_back(in.MouseWorldPosition());
    }
};

void ExpectNear(engine::Vec2 a, engine::Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

struct PlayerRun {
    testing_support::TestRun run{kPlayAssets.string()};
    PlayerRun() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        run->Registry().Register<TapProbe>();
    }
    ~PlayerRun() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }
};

std::vector<PlayStep> Script(const std::string& text) {
    std::vector<PlayStep> steps;
    std::string error;
    EXPECT_TRUE(ParsePlayScript(text, steps, &error)) << error;
    return steps;
}

TEST(LevelPlayer, TapsAndSwipesLandWhereTheScriptSaysThroughTheCamera) {
    PlayerRun p;
    LevelPlayer player(*p.run);
    std::string error;
    ASSERT_TRUE(player.Load(1, &error)) << error;
    // The level is placed shifted and scaled down and its camera looks off-centre, so a point
    // that survives the trip to pixels and back is a real world point.
    ASSERT_TRUE(player.SetScript(Script(R"([{"at": 0.1, "tap": "Target"},
                                            {"at": 0.5, "tap": [-1.9, 0.8]},
                                            {"at": 0.5, "swipe": [[-1.9, 0.8], [1.0, 0.0]]}])"),
                                 &error))
        << error;
    auto* target = player.FindInLevel("Target")->GetComponent<TapProbe>();
    auto* other = player.FindInLevel("Object/Other")->GetComponent<TapProbe>();
    ASSERT_TRUE(target && other);

    PlayResult result = player.Play(2);
    EXPECT_EQ(result.outcome, "none");
    EXPECT_DOUBLE_EQ(result.seconds, 2.0);
    EXPECT_EQ(result.bodies, 2);

    // The object tap goes to its collider's centre, the box's offset included.
    const engine::Rect box = player.FindInLevel("Target")->GetComponent<engine::Collider2D>()->Bounds();
    ASSERT_EQ(target->downs.size(), 1u);
    ASSERT_EQ(target->ups.size(), 1u);
    ExpectNear(target->downs[0], {box.x + box.width / 2, box.y + box.height / 2}, "object tap");
    ExpectNear(target->ups[0], target->downs[0], "release where it was pressed");

    // The point tap, then the swipe from the same place: it waits for the tap to finish.
    ASSERT_EQ(other->downs.size(), 2u);
    ExpectNear(other->downs[0], {-1.9f, 0.8f}, "point tap");
    EXPECT_GE(other->downFrames[1] - other->downFrames[0], 2);
    ASSERT_EQ(other->ups.size(), 2u);
    ExpectNear(other->ups[1], {1.0f, 0.0f}, "a swipe is released at its last point");
    // While held the pointer walks from the first point to the last, one step a frame: the
    // swipe is the last SwipeFrames + 1 frames of holding.
    const size_t n = LevelPlayer::SwipeFrames + 1;
    ASSERT_GE(other->held.size(), n);
    std::vector<engine::Vec2> swipe(other->held.end() - long(n), other->held.end());
    ExpectNear(swipe.front(), {-1.9f, 0.8f}, "swipe start");
    ExpectNear(swipe.back(), {1.0f, 0.0f}, "swipe end");
    for (size_t i = 1; i < n; ++i) EXPECT_GT(swipe[i].x, swipe[i - 1].x);
}

TEST(LevelPlayer, SameScriptAndSeedGiveTheSameRecordAndBodiesChangeTheHash) {
    auto play = [](float seconds) {
        PlayerRun p;
        LevelPlayer player(*p.run);
        std::string error;
        EXPECT_TRUE(player.Load(1, &error)) << error;
        return player.Play(seconds);
    };
    const PlayResult a = play(1), b = play(1), c = play(1.5f);
    EXPECT_EQ(a.ToJson(), b.ToJson());
    EXPECT_NE(a.stateHash, c.stateHash) << "the falling bodies moved on, the hash must follow";

    std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(a.ToJson());
    ASSERT_TRUE(doc && doc->IsObject());
    std::vector<std::string> keys;
    for (const auto& [k, v] : doc->Members()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"level", "outcome", "seconds", "events", "bodies", "stateHash"}));
    EXPECT_EQ(doc->Find("stateHash")->String().size(), 16u);
}

TEST(LevelPlayer, ScriptsThatCannotBePlayedAreRefusedWithTheStep) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"[{\"at\": 1, \"tap\": ", "not valid JSON at line 1, column 19"},
        {std::string(300, '[') + std::string(300, ']'), "nested deeper than 256"},
        {"{\"at\": 1, \"tap\": \"Pin_1\"}", "must be a list of steps"},
        {"[3]", "step 1: expected an object"},
        {"[{\"tap\": \"Pin_1\"}]", "step 1: \"at\" must be a number"},
        {"[{\"at\": -1, \"tap\": \"Pin_1\"}]", "seconds from 0 to 3600"},
        {"[{\"at\": 1e9, \"tap\": \"Pin_1\"}]", "seconds from 0 to 3600"},
        {"[{\"at\": 1}]", "one of \"tap\" and \"swipe\""},
        {"[{\"at\": 1, \"tap\": [1, 2], \"swipe\": [[0, 0], [1, 1]]}]", "one of \"tap\" and \"swipe\""},
        {"[{\"at\": 1, \"tap\": 7}]", "\"tap\" takes an object's name or a point"},
        {"[{\"at\": 1, \"tap\": [1, 2, 3]}]",
         "\"tap\" takes an object's name or a point [x, y], got a list of 3"},
        {"[{\"at\": 1, \"tap\": \"\"}]",
         "\"tap\" takes an object's name or a point [x, y], got an empty name"},
        // Numbers a float cannot hold, or a point no camera shows, are out of range, not "a list".
        {"[{\"at\": 1, \"tap\": [1e300, 1e300]}]",
         "step 1: \"tap\": the point [1e+300, 1e+300] is out of range: x and y go from -10000 to 10000"},
        {"[{\"at\": 1, \"swipe\": [[0, 0], [1, -2e4]]}]", "\"swipe\": the point [1, -20000] is out of range"},
        {"[{\"at\": 1, \"swipe\": [[0, 0]]}]",
         "\"swipe\" takes two points [[x1, y1], [x2, y2]], got a list of 1"},
        {"[{\"at\": 1, \"swipe\": [[0, 0], [1, \"y\"]]}]", "got a last point [a number, a string]"},
        {"[{\"at\": 1, \"tap\": \"A\", \"hold\": 2}]", "unknown field \"hold\""},
        {"[{\"at\": 2, \"tap\": \"A\"}, {\"at\": 1, \"tap\": \"B\"}]", "step 2: \"at\" is earlier"},
    };
    for (const Case& c : cases) {
        std::vector<PlayStep> steps;
        std::string error;
        EXPECT_FALSE(ParsePlayScript(c.text, steps, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n" << error;
    }
    EXPECT_EQ(Script("[]").size(), 0u);

    PlayerRun p;
    LevelPlayer player(*p.run);
    std::string error;
    ASSERT_TRUE(player.Load(1, &error)) << error;
    EXPECT_FALSE(
        player.SetScript(Script(R"([{"at": 0, "tap": [0, 0]}, {"at": 1, "tap": "Pin_9"}])"), &error));
    EXPECT_EQ(error, "script step 2: no object named \"Pin_9\" in level 1");
    EXPECT_FALSE(player.SetScript(Script(R"([{"at": 0, "tap": "Main Camera"}])"), &error));
    EXPECT_NE(error.find("has no collider to tap"), std::string::npos) << error;
}

// ---- the shipped levels, played ------------------------------------------------------------

// Each shipped level played the way it is meant to be: the operations the level counts arrive in
// order, and what they free ends where the level's design says.
TEST(ShippedLevels, PlayedAsDesignedTheyCountEveryOperationAndMoveWhatTheyFree) {
    struct Where {
        const char* object;
        float minX, maxX, minY, maxY;  // world box it must end in
    };
    struct Case {
        int level;
        const char* script;
        std::vector<std::string> operations;  // "path:active"
        std::vector<Where> after;
        float seconds = 6;
    };
    const Case cases[] = {
        // The rock kills the goblin at the gate and rolls back against the pillar under the ledge,
        // where the hero steps down onto it and pushes it on; both pins count, and the second lets
        // him go to the princess.
        {1,
         R"([{"at": 0.5, "tap": "Pin_1"}, {"at": 2.5, "tap": "Pin_2"}])",
         {"Lv_001/Object/Pin_1:1", "Lv_001/Object/Pin_2:1"},
         {{"Rock", -0.3f, 1.5f, -6.5f, -5.5f}, {"Characters/Hero", 1, 3.2f, -6.5f, -6.3f}}},
        // The chest waits for both pins, falls on the goblin below and slides off its body; only
        // the hero's door counts.
        {2,
         R"([{"at": 0.3, "tap": "Pin_1"}, {"at": 1.5, "tap": "Pin_2"}])",
         {},
         {{"Chest", -1.6f, 0.5f, -6.5f, -5.5f}}},
        // Sliding the shelf away drops the gold; sliding it back takes the operation back.
        {3,
         R"([{"at": 0.3, "tap": "Slider_1"}, {"at": 2.5, "tap": "Slider_1"}])",
         {"Lv_003/Object/Slider_1:1", "Lv_003/Object/Slider_1:0"},
         {{"PileOfGold", -4.2f, 0, -6.5f, -5.5f}}},
        // One swipe cuts both of the plank's ropes, each counted; it comes down flat into the
        // notch between the two ledges.
        {4,
         R"([{"at": 0.5, "swipe": [[-1.0, -0.4], [1.0, -0.4]]}])",
         {"Lv_004/Object/WoodRope/RopeLeft:1", "Lv_004/Object/WoodRope/RopeRight:1"},
         {{"Object/WoodRope/Wood", -0.2f, 0.2f, -2.6f, -2.3f}}},
        // The rock falls on the switch, the trapdoor opens and the sword drops to the hero, who
        // picks it up where it lands; nothing is counted on this enemy level.
        {5, R"([{"at": 0.3, "tap": "Pin_1"}])", {}, {{"Characters/Hero", -2.8f, -1.8f, -6.5f, -6.3f}}},
        // The lying pin is blocked until the upright one has gone; the rock then rolls down the
        // ramp, drops by the right wall onto the goblin, and the gold stays put.
        {6,
         R"([{"at": 0.3, "tap": "Pin_1"}, {"at": 1.0, "tap": "Pin_2"}, {"at": 1.6, "tap": "Pin_1"}])",
         {},
         {{"Rock", 3, 4.2f, -5, -4.2f}, {"PileOfGold", 1.7f, 2.3f, -6.5f, -6}}},
        // The rock kills the goblin at the princess's gate and rolls off to the left wall; the
        // other two pins count as well.
        {7,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 2.0, "tap": "Pin_3"}, {"at": 2.5, "tap": "Pin_1"}])",
         {"Lv_007/Object/Pin_2:1", "Lv_007/Object/Pin_3:1", "Lv_007/Object/Pin_1:1"},
         {{"Rock", -4.2f, -2.5f, -6.5f, -5.5f}}},
        // The bridge is only a way across: its trips do not count, the hero's door does; the
        // spike ball is left at the bottom of the pit.
        {8,
         R"([{"at": 0.3, "tap": "Slider_1"}, {"at": 2.0, "tap": "Slider_1"}, {"at": 3.5, "tap": "Pin_1"}])",
         {"Lv_008/Object/Pin_1:1"},
         {{"SpikeBall", 0.3f, 1.4f, -6.5f, -5.5f}}},
        // The sword drops beside the hero, who picks it up where it landed; the rock over his head
        // stays on its pin.
        {9,
         R"([{"at": 0.5, "tap": "Pin_2"}])",
         {"Lv_009/Object/Pin_2:1"},
         {{"Characters/Hero", -2.5f, -1.0f, -6.5f, -6.3f}, {"Rock", -3.6f, -3.0f, 0.8f, 1.2f}}},
        // The rope is cut but counts for nothing; its rock ends by the left wall.
        {10,
         R"([{"at": 0.5, "swipe": [[-3.6, 6.0], [-1.8, 6.0]]}, {"at": 3.0, "tap": "Pin_2"}])",
         {"Lv_010/Object/Pin_2:1"},
         {{"Object/RockRope/Rock", -4.2f, -2.5f, -6.5f, -5.5f}}},
        // Only the pin under the hero counts; the gate and the rock's pin do not.
        {11,
         R"([{"at": 0.5, "tap": "Pin_3"}, {"at": 2.5, "tap": "Pin_2"}, {"at": 3.5, "tap": "Pin_1"}])",
         {"Lv_011/Object/Pin_1:1"},
         {{"Rock", -4.2f, -2.5f, -6.5f, -5.5f}}},
        // The right rope's rock stays on the archer's ledge; the left one still hangs.
        {12,
         R"([{"at": 0.5, "swipe": [[2.6, 6.0], [4.1, 6.0]]}, {"at": 3.0, "tap": "Pin_1"}])",
         {"Lv_012/Object/Pin_1:1"},
         {{"Object/RockRope_1/Rock", 3.0f, 4.2f, 1.0f, 2.0f},
          {"Object/RockRope_2/Rock", -3.3f, -2.8f, 4.0f, 4.6f}}},
        // The rock lands on the switch and stays on its shelf.
        {13,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 2.5, "tap": "Pin_1"}])",
         {"Lv_013/Object/Pin_1:1"},
         {{"Rock", 2.5f, 4.2f, 0, 0.8f}}},
        // Through the portal the hero reaches the goblin's room.
        {14,
         R"([{"at": 0.5, "tap": "Pin_1"}, {"at": 3.0, "tap": "Pin_2"}])",
         {"Lv_014/Object/Pin_2:1"},
         {{"Characters/Hero", 0, 4.2f, -6.5f, -6.3f}},
         8},
        // Nothing counts on this enemy level; the teleporter's sword reaches the hero where he
        // stands.
        {15, R"([{"at": 0.5, "tap": "Pin_1"}])", {}, {{"Characters/Hero", -3.3f, -2.2f, -6.5f, -6.3f}}},
        // The spike ball goes down the open pit and stays there under the bridge.
        {16,
         R"([{"at": 0.5, "tap": "Slider_1"}, {"at": 1.0, "swipe": [[-0.6, -1.6], [0.8, -1.6]]},
             {"at": 3.0, "tap": "Slider_1"}, {"at": 4.5, "tap": "Pin_1"}])",
         {"Lv_016/Object/Pin_1:1"},
         {{"Object/SpikeBallRope/SpikeBall", -0.5f, 0.7f, -6.5f, -5.5f}}},
        // The plank comes down flat into the mouth of the spike pit.
        {17,
         R"([{"at": 0.5, "swipe": [[-1.2, -2.2], [1.2, -2.2]]}])",
         {},
         {{"Object/WoodRope/Wood", -0.2f, 0.2f, -5.3f, -5.1f}}},
        // The goblin charging across the open bridge ends in the spike cell.
        {18,
         R"([{"at": 0.5, "tap": "Slider_1"}, {"at": 1.5, "tap": "Pin_2"}])",
         {},
         {{"Characters/Golbin", -4.2f, -1.4f, 2.4f, 3.5f}}},
        // The sword comes through the portal to the hero on his side of the shield.
        {19,
         R"([{"at": 0.5, "tap": "Pin_3"}, {"at": 2.0, "tap": "Pin_1"}, {"at": 3.0, "tap": "Pin_2"}])",
         {},
         {{"Characters/Hero", -4.2f, -2.3f, -6.5f, -6.3f}},
         8},
        // The sword freed by the shield falls through onto the goblin and lies in its cell.
        {20,
         R"([{"at": 0.5, "swipe": [[3.0, 6.0], [4.1, 6.0]]}, {"at": 2.0, "tap": "Pin_1"}, {"at": 2.5, "tap": "Pin_2"}])",
         {},
         {{"Sword", 2.0f, 2.9f, -1.6f, -0.6f}, {"Characters/Golbin", 2.0f, 2.9f, -3.1f, -2.9f}}},
        // The goblin dropped from his shelf charges into the open pit and dies on the spikes; nothing is
        // counted on this enemy level.
        {21,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 1.5, "tap": "Pin_1"}])",
         {},
         {{"Characters/Golbin", -0.6f, 0.3f, -6.4f, -5.8f}},
         6},
        // The rock drops the hanging spike onto the archer, and both lie on his shelf.
        {22,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 2.5, "tap": "Pin_1"}])",
         {"Lv_022/Object/Pin_1:1"},
         {{"HangingSpike", 2.8f, 3.7f, -0.7f, 0}, {"Rock", 2.8f, 3.7f, 0.9f, 1.5f}},
         3},
        // The goblin is shot under the arrow trap and lies there.
        {23,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 3.5, "tap": "Pin_1"}])",
         {"Lv_023/Object/Pin_1:1"},
         {{"Characters/Golbin", 0.4f, 1, -6.5f, -6.3f}},
         4},
        // The goblin lies in the bear trap he walked into.
        {24,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 4.5, "tap": "Pin_1"}])",
         {"Lv_024/Object/Pin_1:1"},
         {{"Characters/Golbin", 0.2f, 0.9f, -6.5f, -6.3f}},
         5},
        // The mine's blast leaves both goblins where they stood guard.
        {25,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 2.5, "tap": "Pin_1"}])",
         {"Lv_025/Object/Pin_1:1"},
         {{"Characters/Golbin_1", 1, 1.5f, -6.5f, -6.3f}, {"Characters/Golbin_2", 2, 2.5f, -6.5f, -6.3f}},
         3},
        // The saw went down onto the goblin and is back up before the hero comes.
        {26,
         R"([{"at": 0.5, "tap": "Slider_1"}, {"at": 2, "tap": "Slider_1"}, {"at": 3, "tap": "Pin_2"}, {"at": 4, "tap": "Pin_1"}])",
         {"Lv_026/Object/Pin_1:1"},
         {{"Object/Slider_1/Moving/Saw", 1.6f, 2, -3.9f, -3.5f}},
         5},
        // The cut rock rests on the switch that closed the fire door; the goblin burned at the gate.
        {27,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 6.5, "swipe": [[2.8, 4], [4, 4]]}, {"at": 8, "tap": "Pin_3"}, {"at": 9, "tap": "Pin_1"}])",
         {"Lv_027/Object/Pin_1:1"},
         {{"Object/RockRope/Rock", 3.1f, 3.6f, 1.5f, 2}, {"Characters/Golbin", 0.6f, 1, -6.5f, -6.3f}},
         10},
        // The rock crushes the goblin on the chest's shelf and rests on him.
        {28,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 2, "tap": "Fan"}, {"at": 3, "tap": "Pin_1"}])",
         {"Lv_028/Object/Pin_1:1"},
         {{"Rock", 1.5f, 1.9f, 0.5f, 0.9f}},
         4},
        // The rock rests on the switch that opened the princess's door.
        {29,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 2, "tap": "Pin_3"}, {"at": 3.5, "tap": "Pin_1"}])",
         {"Lv_029/Object/Pin_1:1"},
         {{"Rock", 3.1f, 3.6f, 0.1f, 0.6f}},
         4},
        // The goblin who took the portal first lies in the bear trap by its far mouth.
        {30,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 6, "tap": "Pin_1"}])",
         {"Lv_030/Object/Pin_1:1"},
         {{"Characters/Golbin", -2.8f, -2.3f, -1.2f, -1}},
         7},
        // The hero crosses the stone the water made of the magma and reaches the princess.
        {31,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 4, "tap": "Pin_1"}])",
         {"Lv_031/Object/Pin_1:1"},
         {{"Characters/Hero", 1.5f, 3.4f, -5.2f, -4.9f}},
         8},
        // The two goblins freeze in the frost at the bottom of the dip; nothing is counted.
        {32,
         R"([{"at": 0.5, "tap": "Pin_1"}, {"at": 6, "tap": "Pin_2"}])",
         {},
         {{"Characters/Golbin_1", -0.3f, 0.6f, -6, -5.7f}, {"Characters/Golbin_2", -0.3f, 0.6f, -6, -5.7f}},
         10},
        // The gas poisons the goblins where they stand; nothing is counted.
        {33,
         R"([{"at": 0.5, "tap": "Pin_2"}])",
         {},
         {{"Characters/Golbin_1", 1.3f, 1.7f, -6.5f, -6.3f},
          {"Characters/Golbin_2", 2.4f, 2.9f, -6.5f, -6.3f}},
         6},
        // The goblin poisoned at the gate lies there while the hero comes down.
        {34,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 4, "tap": "Fan"}, {"at": 9, "tap": "Fan"}, {"at": 10, "tap": "Pin_3"}, {"at": 11, "tap": "Pin_1"}])",
         {"Lv_034/Object/Pin_1:1"},
         {{"Characters/Golbin", 1.7f, 2.2f, -6.5f, -6.3f}},
         12},
        // The magma burns through the roof and the goblins at their gate.
        {35,
         R"([{"at": 0.5, "tap": "Pin_1"}])",
         {},
         {{"Characters/Golbin_1", -0.1f, 0.3f, -6.5f, -6.3f},
          {"Characters/Golbin_2", 0.5f, 0.9f, -6.5f, -6.3f}},
         3},
        // The goblin burned in the pit lies under the stone bridge.
        {36,
         R"([{"at": 0.5, "tap": "Pin_3"}, {"at": 3, "tap": "Pin_2"}, {"at": 6, "tap": "Pin_1"}])",
         {"Lv_036/Object/Pin_1:1"},
         {{"Characters/Golbin", 0.1f, 0.8f, -5.7f, -5}},
         8},
        // The goblins freeze at the mouth of the frost well.
        {37,
         R"([{"at": 0.5, "tap": "Pin_1"}, {"at": 6, "tap": "Pin_2"}])",
         {},
         {{"Characters/Golbin_1", 0.2f, 0.9f, -4.1f, -3.8f},
          {"Characters/Golbin_2", 0.2f, 0.9f, -4.1f, -3.8f}},
         10},
        // The goblin poisoned at the gate lies there; the fan has stopped again.
        {38,
         R"([{"at": 0.5, "tap": "Fan"}, {"at": 1.5, "tap": "Pin_2"}, {"at": 5, "tap": "Fan"}, {"at": 10, "tap": "Fan"}, {"at": 11, "tap": "Pin_3"}, {"at": 12, "tap": "Pin_1"}])",
         {"Lv_038/Object/Pin_1:1"},
         {{"Characters/Golbin", 1.7f, 2.2f, -6.5f, -6.3f}},
         14},
        // The plank burned away and the goblin lies on the spikes.
        {39,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 3.5, "tap": "Pin_1"}])",
         {"Lv_039/Object/Pin_1:1"},
         {{"Characters/Golbin", 0.1f, 0.7f, -6.5f, -6}},
         4},
        // The goblin lies in the bear trap before the princess.
        {40,
         R"([{"at": 0.5, "tap": "Pin_2"}, {"at": 3, "tap": "Pin_3"}, {"at": 6, "tap": "Pin_1"}])",
         {"Lv_040/Object/Pin_1:1"},
         {{"Characters/Golbin", 1.8f, 2.4f, -5.2f, -5.0f}},
         7},
    };
    for (const Case& c : cases) {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        testing_support::TestRun run;
        LevelPlayer player(*run);
        std::string error;
        ASSERT_TRUE(player.Load(c.level, &error)) << error;
        ASSERT_TRUE(player.SetScript(Script(c.script), &error)) << c.level << ": " << error;
        const PlayResult result = player.Play(c.seconds);
        std::vector<std::string> operations;
        for (const PlayEventRecord& e : result.events)
            if (e.event == "ActiveObject") operations.push_back(e.object + ":" + (e.active ? "1" : "0"));
        EXPECT_EQ(operations, c.operations) << "level " << c.level << "\n" << result.ToJson();
        for (const Where& w : c.after) {
            engine::GameObject* g = player.FindInLevel(w.object);
            ASSERT_NE(g, nullptr) << c.level << ": " << w.object;
            const engine::Vec3 at = g->GetTransform().Position();
            EXPECT_TRUE(at.x >= w.minX && at.x <= w.maxX && at.y >= w.minY && at.y <= w.maxY)
                << "level " << c.level << ": " << w.object << " ended at " << at.x << ", " << at.y;
        }
    }
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
}

}  // namespace
