// Portals and teleporters: a body swallowed, kept unseen and given back at the other mouth after
// the portal's three times; bodies the portal does not take; a sword sent between teleporter
// ends while a plain rock passes through.
#include "objects/portal.h"

#include <gtest/gtest.h>

#include "objects/teleport.h"
#include "objects/teleport_manager.h"
#include "objects/teleport_move.h"
#include "treasure_fixture.h"

namespace treasure_test {
namespace {

using PortalTest = ObjectScene;
using engine::RigidbodyType2D;

TEST_F(PortalTest, GoblinShrinksAwayAndComesBackAtTheOtherMouthAfterTheThreeTimes) {
    ASSERT_TRUE(Load("Portal"));
    auto* portal = Get<Portal>("Portal");
    auto* body = Get<engine::Rigidbody2D>("Body");
    ASSERT_TRUE(portal && body);
    engine::GameObject& g = body->GetGameObject();
    auto scale = [&] { return g.GetTransform().LocalScale().x; };

    // It drops into the first mouth and is taken: out of the simulation, still where it went in.
    StepUntil([&] { return body->BodyType() == RigidbodyType2D::Static; }, 2);
    ASSERT_EQ(body->BodyType(), RigidbodyType2D::Static) << "the portal never took the goblin";
    EXPECT_TRUE(portal->JustChanged(body));
    const float entryX = Where(g).x;
    EXPECT_NEAR(entryX, -3, 0.3f);

    // timeScaleIn 2, easing out: three quarters shrunk after a second, still at the entry.
    run.Step(1);
    EXPECT_NEAR(scale(), 0.25f, 0.05f);
    EXPECT_FLOAT_EQ(Where(g).x, entryX);
    // Unseen at the exit mouth through timeWait.
    run.Step(1.5f);
    EXPECT_FLOAT_EQ(scale(), 0);
    EXPECT_NEAR(Where(g).x, 3, 1e-4f);
    EXPECT_NEAR(Where(g).y, 0.6f, 1e-4f);
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Static);
    // Growing back over timeScaleOut, still held.
    run.Step(1.5f);
    EXPECT_NEAR(scale(), 0.75f, 0.05f);
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Static);
    // About 2 + 1 + 2 s after it went in, it is whole and moving again.
    run.Step(1.1f);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic);

    // Standing in the exit mouth it is not sent back.
    run.Step(4);
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_NEAR(Where(g).x, 3, 0.2f);
    EXPECT_TRUE(portal->JustChanged(body));

    // Walked out, it may use the portal again half a second later.
    g.GetComponent<TestWalker>()->speed = 3;
    StepUntil([&] { return Where(g).x > 4.5f; }, 3);
    g.GetComponent<TestWalker>()->speed = 0;
    EXPECT_TRUE(portal->JustChanged(body)) << "forgotten before the half second";
    run.Step(0.6f);
    EXPECT_FALSE(portal->JustChanged(body));
    EXPECT_EQ(portal->JustChangedCount(), 0u);
}

TEST_F(PortalTest, OnlyCharactersAndSwordsAreTaken) {
    struct Case {
        const char* tag;
        bool taken;
    };
    for (const Case c :
         {Case{"Golbin", true}, Case{"Player", true}, Case{"Bug", true}, Case{"GolbinArcher", true},
          Case{"Sword", true}, Case{"Stone", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(Load("Portal"));
        auto* body = Get<engine::Rigidbody2D>("Body");
        ASSERT_TRUE(body);
        body->GetGameObject().SetTag(c.tag);
        bool everStatic = false;
        StepUntil(
            [&] {
                everStatic |= body->BodyType() == RigidbodyType2D::Static;
                return false;
            },
            6);
        EXPECT_EQ(everStatic, c.taken);
        EXPECT_NEAR(Where(body->GetGameObject()).x, c.taken ? 3 : -3, 0.3f);
        EXPECT_FLOAT_EQ(body->GetGameObject().GetTransform().LocalScale().x, 1);
        EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic);
        run->DestroyImmediate(level);
    }
}

TEST_F(PortalTest, RockRollsAcrossAMouthUntouched) {
    ASSERT_TRUE(Load("Portal"));
    auto* body = Get<engine::Rigidbody2D>("Body");
    ASSERT_TRUE(body);
    engine::GameObject& rock = body->GetGameObject();
    rock.SetTag("Stone");
    rock.GetTransform().SetPosition({-6, 0.4f, 0});
    rock.GetComponent<TestWalker>()->speed = 3;
    StepUntil([&] { return Where(rock).x > 0; }, 4);
    EXPECT_GT(Where(rock).x, 0) << "the rock did not get past the mouth";
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(Get<Portal>("Portal")->JustChanged(body));
}

TEST_F(PortalTest, TeleporterSendsTheSwordAcrossAndLetsARockFallThrough) {
    ASSERT_TRUE(Load("Teleport"));
    auto* manager = Get<TeleportManager>("Teleport");
    auto* a = Get<Teleport>("Teleport/TeleportA");
    auto* b = Get<Teleport>("Teleport/TeleportB");
    engine::GameObject* sword = Find("Sword");
    engine::GameObject* rock = Find("Rock");
    ASSERT_TRUE(manager && a && b && sword && rock);
    const engine::Vec2 exitAt = Where(b->GetGameObject());

    StepUntil([&] { return !b->IsActiveTele(); }, 2);
    ASSERT_FALSE(b->IsActiveTele()) << "the sword never reached the teleporter";
    // Handed the exit's position; the exit waits for it to leave.
    EXPECT_NEAR(Where(*sword).x, exitAt.x, 0.05f);
    ASSERT_TRUE(b->Target());
    EXPECT_EQ(&b->Target()->GetGameObject(), sword);
    EXPECT_EQ(manager->TeleportTarget(), b->Target());
    EXPECT_TRUE(a->IsActiveTele());

    // The rock has no ITeleport: it falls straight through the first end onto the floor.
    StepUntil([&] { return Where(*rock).y < 0.5f; }, 3);
    EXPECT_NEAR(Where(*rock).x, -2, 0.05f);
    EXPECT_NEAR(Where(*rock).y, 0.3f, 0.05f);

    // Once the sword has fallen out of the exit end, it sends again.
    StepUntil([&] { return b->IsActiveTele(); }, 3);
    EXPECT_TRUE(b->IsActiveTele());
    EXPECT_FALSE(b->Target());
    EXPECT_LT(Where(*sword).y, 1.4f);
}

TEST_F(PortalTest, MovingTeleporterEndGoesBackAndForth) {
    const std::string json =
        R"({"name": "Move", "children": [{"name": "End", "position": [1, 1], "components": [
        {"type": "TeleportMove", "isActiceMove": true, "endPosition": [3, 1], "duration": 1}]},
        {"name": "Still", "position": [1, 1], "components": [
        {"type": "TeleportMove", "isActiceMove": false, "endPosition": [3, 1], "duration": 1}]}]})";
    ASSERT_TRUE(LoadText(json, "Move"));
    engine::GameObject* end = Find("End");
    engine::GameObject* still = Find("Still");
    ASSERT_TRUE(end && still);
    run.Step(0.5f);
    EXPECT_NEAR(Where(*end).x, 2, 0.05f);
    run.Step(0.5f);
    EXPECT_NEAR(Where(*end).x, 3, 0.05f);
    run.Step(1);
    EXPECT_NEAR(Where(*end).x, 1, 0.05f);
    run.Step(1);
    EXPECT_NEAR(Where(*end).x, 3, 0.05f);
    EXPECT_EQ(end->GetComponent<TeleportMove>()->StartPosition(), (engine::Vec2{1, 1}));
    EXPECT_EQ(Where(*still), (engine::Vec2{1, 1}));
}

}  // namespace
}  // namespace treasure_test
