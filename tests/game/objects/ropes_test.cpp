// Ropes: the swipe that cuts them, the piece left hanging, the object let fall, and what the
// level hears about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/joint2d.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "hanging_fixture.h"
#include "level/level_data.h"
#include "objects/rock.h"
#include "objects/rope.h"
#include "objects/rope_holder.h"
#include "objects/wood.h"

namespace {

using namespace hanging_test;
using engine::Vec2;

// RockOverTarget: the rope hangs from (0, 3) to the rock's top at (0, 1).
constexpr Vec2 kAnchor{0, 3};
constexpr Vec2 kAttach{0, 1};

struct SwipeCase {
    const char* name;
    std::vector<Vec2> path;  // pressed at the first point, released at the last
    bool cuts;
    Vec2 cutAt{};               // where the rope parts, when it does
    bool releaseFirst = false;  // press and release at the first point, then only hover
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class RopeSwipe : public HangingScene, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(RopeSwipe, CutsOnlyWhereOneStepCrossesTheRope) {
    const SwipeCase& c = GetParam();
    ASSERT_NE(Load("RockOverTarget"), nullptr);
    Rope* rope = Named("RockRope/Rope")->GetComponent<Rope>();
    ASSERT_NE(rope, nullptr);
    ASSERT_NEAR(Vec2::Distance(rope->LinePoint(0), kAnchor), 0, 1e-3);
    ASSERT_NEAR(Vec2::Distance(rope->LinePoint(1), kAttach), 0, 1e-2);

    if (c.releaseFirst) {
        Swipe({c.path.front()});
        engine::Camera* cam = engine::Camera::Main();
        for (size_t i = 1; i < c.path.size(); ++i) {
            run->GetInput().Push({engine::PointerPhase::Move, cam->WorldToScreenPoint(c.path[i])});
            run.Step(0.02f);
        }
    } else {
        Swipe(c.path);
    }

    EXPECT_EQ(rope->IsCut(), c.cuts);
    if (c.cuts) {
        // The free end starts where the swipe crossed.
        EXPECT_NEAR(rope->Joint()->Distance(), Vec2::Distance(kAnchor, c.cutAt), 1e-3);
    } else {
        EXPECT_EQ(rope->PointDrag(), Named("RockRope/Rock/PointDrag"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, RopeSwipe,
    ::testing::Values(SwipeCase{"OneFastStepAcross", {{-1, 2}, {2.5f, 2}}, true, {0, 2}},
                      SwipeCase{"RightToLeft", {{2, 1.5f}, {-1, 1.5f}}, true, {0, 1.5f}},
                      SwipeCase{"SmallStepsAcross",
                                {{-0.5f, 2.2f}, {-0.3f, 2.2f}, {-0.1f, 2.2f}, {0.1f, 2.2f}, {0.3f, 2.2f}},
                                true,
                                {0, 2.2f}},
                      SwipeCase{"SlantedStep", {{-1, 1.5f}, {1, 2.5f}}, true, {0, 2}},
                      // Which way the step goes is not looked at: one that starts just beside the rope and
                      // moves away still crosses it within a step's length.
                      SwipeCase{"StepAwayFromJustBeside", {{0.05f, 2}, {1, 2}}, true, {0, 2}},
                      SwipeCase{"StopsShort", {{-1, 2}, {-0.2f, 2}}, false},
                      SwipeCase{
                          "StopsShortInSmallSteps", {{-1.5f, 2}, {-1, 2}, {-0.5f, 2}, {-0.1f, 2}}, false},
                      SwipeCase{"BeyondTheAttachment", {{-1, 0.5f}, {1, 0.5f}}, false},
                      SwipeCase{"AboveTheAnchor", {{-1, 3.5f}, {1, 3.5f}}, false},
                      SwipeCase{"AlongTheRope", {{0, 2.6f}, {0, 1.4f}}, false},
                      SwipeCase{"ParallelBeside", {{0.3f, 2.6f}, {0.3f, 1.4f}}, false},
                      SwipeCase{"PressedButNotMoved", {{-1, 2}, {-1, 2}, {-1, 2}}, false},
                      SwipeCase{"HoverAfterRelease", {{-1, 2}, {1, 2}, {-1, 2}}, false, {}, true}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

using Ropes = HangingScene;

TEST_F(Ropes, CutLetsTheRockFallAndLeavesThePieceHangingFromTheAnchor) {
    ActiveObjectLog events;
    engine::GameObject* level = Load("RockOverTarget");
    ASSERT_NE(level, nullptr);
    auto* holder = Named("RockRope")->GetComponent<RockRope>();
    Rope* rope = Named("RockRope/Rope")->GetComponent<Rope>();
    engine::GameObject* rock = Named("RockRope/Rock");
    ASSERT_EQ(holder->Ropes().size(), 1u);
    EXPECT_EQ(holder->GetObjectArchon(), rock->GetComponent<Rock>());
    EXPECT_EQ(rope->ObjectRope(), holder);

    // Held: a second later the rock still hangs at rope length.
    run.Step(1.0f);
    EXPECT_NEAR(Where(*rock).y, 0.5f, 0.05f);

    Swipe({{-1.5f, 2}, {1.5f, 2}});
    ASSERT_TRUE(rope->IsCut());
    ASSERT_EQ(events.got.size(), 1u);
    EXPECT_EQ(events.got[0].ObjActived, &rope->GetGameObject());
    EXPECT_TRUE(events.got[0].Active);

    // The upper piece ends in a new body under the level root, one unit below the anchor.
    engine::GameObject* end = rope->PointDrag();
    ASSERT_NE(end, nullptr);
    EXPECT_NE(end, Named("RockRope/Rock/PointDrag"));
    EXPECT_EQ(end->Parent(), level);
    EXPECT_EQ(rope->Joint()->ConnectedBody(), end->GetComponent<engine::Rigidbody2D>());
    EXPECT_TRUE(end->GetComponent<engine::Rigidbody2D>()->FreezeRotation());

    run.Step(1.0f);
    EXPECT_LT(Where(*rock).y, -2.0f);  // fell onto the target
    EXPECT_NEAR(Vec2::Distance(Where(*end), kAnchor), 1.0f, 0.02f);
    EXPECT_NEAR(Where(*end).x, 0, 0.02f);
    // The drawn line follows the free end, not the rock.
    EXPECT_EQ(rope->LinePoint(1), Where(*end));

    // A cut rope takes no further swipes and sends nothing more.
    Swipe({{-1.5f, 3.5f}, {1.5f, 3.5f}, {-1.5f, 2.5f}, {1.5f, 2.5f}});
    EXPECT_EQ(events.got.size(), 1u);

    // The piece goes with the level.
    engine::Ref<engine::GameObject> endRef(end);
    run->Destroy(level);
    run.Step(0.02f);
    EXPECT_FALSE(endRef);
}

TEST_F(Ropes, FallingRockStrikesWhatLiesBelow) {
    ASSERT_NE(Load("RockOverTarget"), nullptr);
    auto* probe = Named("Target")->AddComponent<Probe>();
    run.Step(0.5f);
    EXPECT_EQ(probe->hits, 0);

    Swipe({{-1, 2}, {1, 2}});
    run.Step(1.5f);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(probe->touches, 0);
}

TEST_F(Ropes, CuttingOneOfTwoRopesLeavesTheWoodSwingingOnTheOther) {
    ActiveObjectLog events;
    ASSERT_NE(Load("WoodOnTwoRopes"), nullptr);
    auto* holder = Named("WoodRope")->GetComponent<WoodRope>();
    Rope* left = Named("WoodRope/RopeLeft")->GetComponent<Rope>();
    Rope* right = Named("WoodRope/RopeRight")->GetComponent<Rope>();
    engine::GameObject* wood = Named("WoodRope/Wood");
    ASSERT_EQ(holder->Ropes().size(), 2u);
    EXPECT_EQ(holder->GetObjectArchon(), wood->GetComponent<Wood>());
    run.Step(0.5f);
    const Vec2 hung = Where(*wood);
    EXPECT_NEAR(hung.y, 1.0f, 0.05f);

    // The ropes run from (±1.2, 3) to (0, 1.25); at y = 2 the left one is at x ≈ −0.51.
    Swipe({{-1.5f, 2}, {-0.3f, 2}});
    EXPECT_TRUE(left->IsCut());
    EXPECT_FALSE(right->IsCut());
    ASSERT_EQ(events.got.size(), 1u);
    EXPECT_EQ(events.got[0].ObjActived, &left->GetGameObject());

    // The left piece swings under its anchor at a constant length; the wood stays on the right
    // rope and swings toward the point below its anchor.
    engine::GameObject* end = left->PointDrag();
    const Vec2 leftAnchor{-1.2f, 3};
    const float length = Vec2::Distance(Where(*end), leftAnchor);
    float minEndX = Where(*end).x, maxWoodX = Where(*wood).x, minWoodY = Where(*wood).y;
    for (int i = 0; i < 75; ++i) {
        run.Step(0.02f);
        minEndX = std::min(minEndX, Where(*end).x);
        maxWoodX = std::max(maxWoodX, Where(*wood).x);
        minWoodY = std::min(minWoodY, Where(*wood).y);
        EXPECT_LE(Vec2::Distance(Where(*end), leftAnchor), length + 0.02f);
    }
    EXPECT_LT(minEndX, leftAnchor.x - 0.2f);  // swung past the point below the anchor
    EXPECT_GT(maxWoodX, 0.5f);
    EXPECT_GT(minWoodY, -0.5f);  // still held: the right rope is 2.1 long from y = 3

    // One swipe across both ropes would have cut both; here only the right one is left.
    Swipe({{-2.5f, 2.3f}, {2.5f, 2.3f}});
    EXPECT_TRUE(right->IsCut());
    EXPECT_EQ(events.got.size(), 2u);
    run.Step(1.5f);
    EXPECT_LT(Where(*wood).y, -3.0f);
}

TEST_F(Ropes, OneSwipeCutsEveryRopeItCrosses) {
    ActiveObjectLog events;
    ASSERT_NE(Load("WoodOnTwoRopes"), nullptr);
    Swipe({{-2.5f, 2}, {2.5f, 2}});
    EXPECT_TRUE(Named("WoodRope/RopeLeft")->GetComponent<Rope>()->IsCut());
    EXPECT_TRUE(Named("WoodRope/RopeRight")->GetComponent<Rope>()->IsCut());
    EXPECT_EQ(events.got.size(), 2u);
}

TEST_F(Ropes, RopesOfAHolderNotCountedSendNothing) {
    ActiveObjectLog events;
    ASSERT_NE(Load("WoodOnTwoRopesNotCounted"), nullptr);
    Swipe({{-2.5f, 2}, {2.5f, 2}});
    EXPECT_TRUE(Named("WoodRope/RopeLeft")->GetComponent<Rope>()->IsCut());
    EXPECT_TRUE(Named("WoodRope/RopeRight")->GetComponent<Rope>()->IsCut());
    EXPECT_TRUE(events.got.empty());
}

// Records what a component draws.
struct LineRecorder : engine::Renderer {
    struct Seg {
        Vec2 a, b;
        float width;
        engine::Color color;
    };
    std::vector<Seg> lines;
    int fills = 0;
    void Clear(engine::Color) override {}
    void FillRect(Vec2, Vec2, float, engine::Color) override { ++fills; }
    void FillCircle(Vec2, float, engine::Color) override { ++fills; }
    void FillPolygon(const std::vector<Vec2>&, engine::Color) override { ++fills; }
    void Line(Vec2 a, Vec2 b, float w, engine::Color c) override { lines.push_back({a, b, w, c}); }
    void Text(const std::string&, Vec2, float, engine::Color, engine::TextAlign) override {}
    void ScreenFillRect(engine::Rect, engine::Color) override {}
    void ScreenText(const std::string&, Vec2, float, engine::Color, engine::TextAlign) override {}
    Vec2 ScreenSize() const override { return {540, 960}; }
};

TEST_F(Ropes, RopeIsDrawnFromAnchorToItsLowerEnd) {
    ASSERT_NE(Load("RockOverTarget"), nullptr);
    Rope* rope = Named("RockRope/Rope")->GetComponent<Rope>();
    LineRecorder before;
    rope->Draw(before);
    // A light cord over a wider dark outline, both along the same line.
    ASSERT_EQ(before.lines.size(), 2u);
    EXPECT_EQ(before.lines[0].color, kRopeOutline);
    EXPECT_EQ(before.lines[1].color, kRopeColor);
    EXPECT_GT(before.lines[0].width, before.lines[1].width);
    for (const LineRecorder::Seg& s : before.lines) {
        EXPECT_EQ(s.a, kAnchor);
        EXPECT_NEAR(Vec2::Distance(s.b, kAttach), 0, 1e-2);
    }

    Swipe({{-1, 2.5f}, {1, 2.5f}});
    run.Step(0.5f);
    LineRecorder after;
    rope->Draw(after);
    ASSERT_FALSE(after.lines.empty());
    EXPECT_EQ(after.lines[0].a, kAnchor);
    EXPECT_NEAR(Vec2::Distance(after.lines[0].b, kAnchor), 0.5f, 0.02f);
    // The whole scene draws through the runtime too (every hanging object has a look).
    run->Render();
}

TEST_F(Ropes, RopeWithoutAnAttachmentPointSaysSoAndCannotBeCut) {
    engine::LogCapture logs;
    const char* kLevel = R"({"name": "NoPoint", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Holder", "position": [0, 3], "components": [{"type": "RockRope"}], "children": [
          {"template": "Prefabs/Objects/Rope", "name": "Rope"},
          {"template": "Prefabs/Objects/Rock", "name": "Rock", "position": [0, -2.5],
           "components": [{"type": "Rock", "PointDrag": null}]}]}]})";
    engine::OwnedTemplate stored = run->Templates().Parse(kLevel, "no point");
    ASSERT_NE(stored, nullptr);
    run->Instantiate(*stored);
    run.Step(0.04f);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "[Rope] Rope: Rock has no PointDrag"))
        << logs.Text();
    Swipe({{-1, 2}, {1, 2}});
    Rope* rope = Named("Holder/Rope")->GetComponent<Rope>();
    EXPECT_FALSE(rope->IsCut());
    EXPECT_EQ(rope->PointDrag(), nullptr);
}

}  // namespace
