// Pull pins end to end: fixture levels from the game's pin template, scripted taps and swipes at
// the fixed step, assertions on where the pins go and what they tell the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/pool_manager.h"
#include "engine/camera.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "level/level_manager.h"
#include "objects/bar.h"
#include "objects/pull_bar.h"
#include "pins_fixture.h"

namespace pins_test {
namespace {

TEST(PullBarBlocking, APinCrossedByAnotherBumpsUntilThatOneIsPulled) {
    PinScene s;
    ASSERT_TRUE(s.Load("Blocked"));
    PullBar* across = s.Get<PullBar>("Across");
    PullBar* upright = s.Get<PullBar>("Upright");
    ASSERT_TRUE(across && upright);
    Recorder<EventKey::ActiveObject> active;

    // The upright pin's blocker box lies across the path of the flat one.
    s.Tap({0.5f, 0});
    EXPECT_FALSE(across->WasOut);
    EXPECT_FALSE(across->Leaving());
    EXPECT_EQ(active.size(), 0u);
    EXPECT_EQ(s.Sounds(), 1u) << "a blocked pull still clicks";

    // The picture runs into the blocker's near face and flashes there, then comes home.
    s.run.Step(0.48f);
    engine::GameObject* picture = across->Picture();
    EXPECT_NEAR(picture->GetTransform().Position().x, -2.4f, 0.05f);
    bool flashed = false;
    for (int i = 0; i < 6; ++i) {
        s.run.Step(0.02f);
        flashed |= across->Tint() != engine::Color::White();
    }
    EXPECT_TRUE(flashed);
    s.run.Step(0.6f);
    EXPECT_NEAR(picture->GetTransform().Position().x, -1.0f, 1e-3f);
    EXPECT_EQ(across->Tint(), engine::Color::White());
    EXPECT_NEAR(Where(across->GetGameObject()).x, -1.0f, 1e-4f) << "a blocked pin stays put";

    // Pull the blocker; the first pin goes at once, before the blocker has finished sliding.
    s.Tap({-2.5f, 0.5f});
    ASSERT_TRUE(upright->WasOut);
    EXPECT_TRUE(upright->SubPullBarObject()->ActiveSelf()) << "still sliding";
    s.Tap({0.5f, 0});
    EXPECT_TRUE(across->WasOut);
    s.run.Step(1.2f);
    // Each slides until its far end has passed the view's edge (x -4.5, y -8), then is hidden.
    EXPECT_NEAR(Where(across->GetGameObject()).x, -7.55f, 1e-3f);
    EXPECT_NEAR(Where(upright->GetGameObject()).y, -11.05f, 1e-3f) << "pulled down its own axis";
    EXPECT_FALSE(across->SubPullBarObject()->ActiveSelf()) << "out: its boxes leave the level";
    EXPECT_FALSE(upright->SubPullBarObject()->ActiveSelf());
    EXPECT_FALSE(across->GetGameObject().ActiveSelf());
    EXPECT_FALSE(upright->GetGameObject().ActiveSelf());
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active.got[0].ObjActived, &upright->GetGameObject());
    EXPECT_EQ(active.got[1].ObjActived, &across->GetGameObject());
    EXPECT_TRUE(active.got[0].Active && active.got[1].Active);
    EXPECT_EQ(s.Sounds(), 3u);
}

TEST(PullBarBlocking, TheImpactBurstComesFromThePoolAtTheBlockerAndGoesBackAfterASecond) {
    PinScene s;
    ASSERT_TRUE(s.Load("Blocked"));
    engine::GameObject* effect = s.run->Templates().Load("Prefabs/Objects/PinImpact");
    ASSERT_TRUE(effect);
    PoolManager* pool = PoolManager::Instance();
    EXPECT_EQ(pool->CountPooled(effect), 1) << "one waiting copy per pin kind";
    s.Tap({0.5f, 0});
    s.run.Step(0.46f);
    EXPECT_EQ(pool->CountSpawned(effect), 0) << "not before the pin reaches the blocker";
    s.run.Step(0.06f);
    std::vector<engine::GameObject*> out = pool->GetSpawned(effect);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(Where(*out[0]).x, -2.4f, 1e-3f);
    EXPECT_NEAR(Where(*out[0]).y, 0, 1e-3f);
    engine::SetTimeScale(0.5f);  // the burst keeps real time
    s.run.Step(1.02f);
    engine::SetTimeScale(1);
    EXPECT_EQ(pool->CountSpawned(effect), 0);
    EXPECT_EQ(pool->CountPooled(effect), 1);
}

TEST(PullBarBlocking, CheckBlockIgnoresTheOwnBlockerAndPinsThatAreOut) {
    PinScene s;
    ASSERT_TRUE(s.Load("Blocked"));
    PullBar* across = s.Get<PullBar>("Across");
    PullBar* upright = s.Get<PullBar>("Upright");
    ASSERT_TRUE(across && upright);
    EXPECT_FALSE(upright->CheckBlock()) << "its ray starts inside its own blocker box";
    EXPECT_TRUE(across->CheckBlock());
    upright->WasOut = true;  // out, though its boxes are still in place
    EXPECT_FALSE(across->CheckBlock());
}

TEST(PullBarLayout, TheBarsBlockerBoxIsMadeOnItsLayerAndFollowsThePinsSize) {
    PinScene s;
    ASSERT_TRUE(s.Load("Single"));
    PullBar* pin = s.Get<PullBar>("Pin");
    Bar* bar = s.Get<Bar>("Pin/SubPullBar/Bar");
    ASSERT_TRUE(pin && bar && bar->ForCollision());
    engine::BoxCollider2D* blocker = bar->ForCollision();
    EXPECT_EQ(blocker->GetGameObject().Name(), "ForBlockBar");
    EXPECT_EQ(blocker->GetGameObject().Layer(), engine::LayerFromName("ForBarCollision"));
    EXPECT_EQ(blocker->Size(), (Vec2{3, 0.2f}));
    EXPECT_NEAR(blocker->Offset().x, 1.08f, 1e-5f);
    // A flat pin holds its load on a deep box below its line.
    EXPECT_EQ(bar->BoxCollision()->Size(), (Vec2{3, 0.75f}));
    EXPECT_NEAR(bar->BoxCollision()->Offset().y, -0.275f, 1e-5f);

    pin->UpdateSize({5, 0.6f});
    EXPECT_EQ(bar->ForCollision(), blocker) << "made once";
    EXPECT_EQ(blocker->Size(), (Vec2{5, 0.2f}));
    EXPECT_NEAR(bar->BoxCollision()->Offset().x, 5 * 0.5f - 0.62f, 1e-5f);
}

TEST(BarLayout, TheSolidBoxDependsOnHowTheSegmentLies) {
    struct Case {
        float angle;
        bool thick;
        float thickness, shift;
    };
    const Case cases[] = {
        {0, false, 0.75f, -0.275f},   {45, false, 0.75f, -0.275f}, {60, false, 0.75f, -0.275f},
        {90, false, 0.2f, 0},         {180, false, 0.75f, 0.275f}, {270, false, 0.2f, 0},
        {300, false, 0.75f, -0.275f}, {0, true, 0.2f, 0},          {180, true, 0.2f, 0},
    };
    PinScene s;
    engine::OwnedTemplate stored = s.run->Templates().Parse(
        R"({"name": "Segment", "components": [{"type": "BoxCollider2D"}, {"type": "Bar", "boxCollision": "."}]})",
        "Segment");
    ASSERT_TRUE(stored);
    for (const Case& c : cases) {
        engine::GameObject* seg = s.run->Instantiate(*stored);
        seg->GetTransform().SetEulerAngles({0, 0, c.angle});
        Bar* bar = seg->GetComponent<Bar>();
        bar->UpdateSize({2, 1}, c.thick);
        EXPECT_NEAR(bar->BoxCollision()->Size().y, c.thickness, 1e-5f) << c.angle << " thick " << c.thick;
        EXPECT_NEAR(bar->BoxCollision()->Offset().y, c.shift, 1e-5f) << c.angle << " thick " << c.thick;
    }
}

// Which releases pull a pin: a tap anywhere, a swipe toward its pull direction, any swipe on an
// upright pin; never a swipe against it, never a pin stored in another status.
TEST(PullBarRelease, TapsAndSwipes) {
    struct Case {
        const char* what;
        engine::Vec3 rotation;
        int status;
        Vec2 delta;  // release point minus press point, world units
        bool pulls;
    };
    const Case cases[] = {
        {"tap drifting against the pull", {0, 0, 0}, 0, {0.4f, 0.2f}, true},
        {"swipe toward the pull", {0, 0, 0}, 0, {-2, 0}, true},
        {"swipe against the pull", {0, 0, 0}, 0, {2, 0}, false},
        {"diagonal swipe against the pull", {0, 0, 0}, 0, {1.5f, 1.5f}, false},
        {"swipe straight across", {0, 0, 0}, 0, {0, 2}, true},
        {"upright pin swiped right", {0, 0, 90}, 0, {2, 0}, true},
        {"upright pin swiped left", {0, 0, 90}, 0, {-2, 0}, true},
        {"pin pointing left swiped right", {0, 0, 180}, 0, {2, 0}, true},
        {"pin pointing left swiped left", {0, 0, 180}, 0, {-2, 0}, false},
        {"mirrored pin swiped right", {0, 180, 0}, 0, {2, 0}, true},
        {"stored as moving, tapped", {0, 0, 0}, 1, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinScene s;
        const std::string level =
            R"({"name": "Swipe", "children": [
                 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                  "components": [{"type": "Camera", "orthographicSize": 8}]},
                 {"template": "Prefabs/Objects/Pin", "name": "Pin", "position": [0, 0], "rotation": [)" +
            std::to_string(c.rotation.x) + "," + std::to_string(c.rotation.y) + "," +
            std::to_string(c.rotation.z) +
            R"(], "components": [{"type": "PullBar", "activeRequired": true, "status": )" +
            std::to_string(c.status) + "}]}]}";
        ASSERT_TRUE(s.LoadText(level, "Swipe"));
        PullBar* pin = s.Get<PullBar>("Pin");
        ASSERT_TRUE(pin);
        Recorder<EventKey::ActiveObject> active;
        const engine::Transform& tf = pin->GetTransform();
        const Vec2 middle = tf.Position().XY() + tf.Right().XY() * 1.5f;
        s.Swipe(middle, middle + c.delta);
        EXPECT_FALSE(pin->Selected());
        EXPECT_EQ(pin->WasOut, c.pulls);
        EXPECT_EQ(active.size(), c.pulls ? 1u : 0u);
        EXPECT_EQ(s.Sounds(), c.pulls ? 1u : 0u) << "a refused swipe makes no sound";
        s.run.Step(1.5f);
        const Vec2 moved = tf.Position().XY() + tf.Right().XY() * 1.5f - middle;
        if (c.pulls) {
            const Vec2 across{-tf.Right().y, tf.Right().x};
            EXPECT_LT(engine::Vec2::Dot(moved, tf.Right().XY()), -5) << "out along its own axis";
            EXPECT_NEAR(engine::Vec2::Dot(moved, across), 0, 1e-3f);
            EXPECT_FALSE(pin->GetGameObject().ActiveSelf()) << "hidden once out of sight";
        } else {
            EXPECT_NEAR(moved.Magnitude(), 0, 1e-4f);
            EXPECT_TRUE(pin->GetGameObject().ActiveSelf());
        }
    }
}

TEST(PullBarRelease, HoldingPulsesThePictureAndLettingGoRestoresIt) {
    PinScene s;
    ASSERT_TRUE(s.Load("Single"));
    PullBar* pin = s.Get<PullBar>("Pin");
    ASSERT_TRUE(pin);
    engine::Transform& picture = pin->Picture()->GetTransform();
    s.Press({0, 0});
    EXPECT_TRUE(pin->Selected());
    float low = 2, high = 0;
    for (int i = 0; i < 40; ++i) {
        s.run.Step(0.02f);
        low = std::min(low, picture.LocalScale().x);
        high = std::max(high, picture.LocalScale().x);
    }
    EXPECT_NEAR(high, 1.1f, 0.02f);
    EXPECT_NEAR(low, 0.9f, 0.02f);
    s.Release({2.5f, 0});  // against the pull: nothing else happens
    EXPECT_FALSE(pin->Selected());
    EXPECT_EQ(picture.LocalScale(), engine::Vec3::One());
    EXPECT_FALSE(pin->WasOut);
}

// Only pins marked for it count toward the level's required operations; the level flow starts the
// hero once the marked ones are all out. A release on a pin already leaving changes nothing.
TEST(PullBarEvents, OnlyMarkedPinsCountAndTheHeroStartsWhenAllAreOut) {
    PinScene s;
    ASSERT_TRUE(s.Load("Counted"));
    LevelManager* levels = LevelManager::Instance();
    ASSERT_TRUE(levels);
    s.run.Step(0.02f);
    Recorder<EventKey::ActiveObject> active;
    Recorder<EventKey::MovePlayer> move;
    Recorder<EventKey::ImmuneActive> immune;
    PullBar* first = s.Get<PullBar>("First");
    PullBar* second = s.Get<PullBar>("Second");
    ASSERT_TRUE(first && second);
    int dropped = 0, perched = 0, alsoPerched = 0;
    first->AssignAction([&] { ++dropped; });
    first->UnAssignAction();
    second->AssignAction([&] { ++perched; });
    second->AssignAction([&] { ++alsoPerched; });
    EXPECT_EQ(second->PullActionCount(), 2u);

    s.Tap({0, 3});  // the unmarked pin
    EXPECT_TRUE(s.Get<PullBar>("Loose")->WasOut);
    EXPECT_EQ(active.size(), 0u);
    EXPECT_EQ(s.Sounds(), 1u);

    s.Tap({0, 0});
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.got[0].ObjActived, &first->GetGameObject());
    EXPECT_EQ(move.size(), 0u);
    EXPECT_EQ(dropped, 0) << "cleared callbacks are not called";
    EXPECT_EQ(immune.size(), 0u);

    s.Tap({0, -3});
    EXPECT_EQ(active.size(), 2u);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move.got[0].DirectionMove, 1);
    EXPECT_EQ(immune.size(), 1u);
    EXPECT_EQ(perched, 1);
    EXPECT_EQ(alsoPerched, 1);
    EXPECT_EQ(s.logs.Count("call for: Second"), 1u);

    // Catch it while it slides and release again.
    const engine::Transform& tf = second->GetTransform();
    const Vec2 onIt = tf.Position().XY() + tf.Right().XY() * 2.5f;
    s.Tap(onIt);
    EXPECT_TRUE(second->WasOut);
    EXPECT_EQ(s.Sounds(), 4u) << "the release was taken";
    EXPECT_EQ(active.size(), 2u);
    EXPECT_EQ(move.size(), 1u);
    EXPECT_EQ(immune.size(), 1u);
    EXPECT_EQ(perched, 1);
    s.run.Step(1.0f);
    EXPECT_NEAR(tf.Position().x, -7.55f, 1e-3f) << "the second release did not restart the slide";
}

// A pin longer than half the view: its first stretch, the one the held bodies feel, is the same
// as any pin's (its solid part goes after half a second), then its picture slides on until all of
// it has left the view, and only then is the pin switched off.
TEST(PullBarLeaving, ALongPinSlidesOnUntilItIsOutOfSightAndIsThenHidden) {
    PinScene s;
    ASSERT_TRUE(s.LoadText(R"({"name": "Long", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 8}]},
        {"template": "Prefabs/Objects/Pin", "name": "Pin", "position": [-4, 2],
         "components": [{"type": "PullBar", "activeRequired": true, "sizeBar": [8, 0.6]}]}]})",
                           "Long"));
    PullBar* pin = s.Get<PullBar>("Pin");
    ASSERT_TRUE(pin);
    const engine::Rect view = engine::Camera::MainView(*s.run).WorldRect();
    ASSERT_NEAR(view.x, -4.5f, 1e-4f);
    // Its tip is at x 4: it must go 8.5 to pass the view's left edge.
    EXPECT_NEAR(pin->ExitDistance(), 8.55f, 1e-3f);
    Recorder<EventKey::ActiveObject> active;

    s.Tap({0, 2});
    ASSERT_EQ(active.size(), 1u) << "the pull is told as the pin starts to leave";
    engine::GameObject& g = pin->GetGameObject();
    float t = 0;
    while (pin->SubPullBarObject()->ActiveSelf() && t < 2) {
        s.run.Step(0.02f);
        t += 0.02f;
    }
    EXPECT_NEAR(t, 0.5f, 0.03f) << "the solid part leaves when it always did";
    EXPECT_NEAR(Where(g).x, -9, 1e-3f);
    EXPECT_TRUE(g.ActiveSelf()) << "its tip, at x -1, is still in sight";

    float shownFor = 0;
    while (g.ActiveSelf() && shownFor < 2) {
        s.run.Step(0.02f);
        shownFor += 0.02f;
    }
    EXPECT_FALSE(g.ActiveSelf());
    EXPECT_GT(shownFor, 0.1f);
    EXPECT_NEAR(Where(g).x, -12.55f, 1e-3f);
    for (auto* sr : g.GetComponentsInChildren<engine::SpriteRenderer>(true))
        for (const engine::SpriteQuad& q : sr->Quads())
            for (const engine::SpriteVertex& v : q.corners) EXPECT_LT(v.world.x, view.x);
    EXPECT_EQ(active.size(), 1u);
}

// What the pin shows: the shaft sliced to the pin's length from its knob end, a pin laid upside
// down mirrored so its light stays on top, and the bump's flash on every picture of it.
TEST(PullBarLook, TheShaftFollowsTheLengthAndTheFlashReachesEveryPicture) {
    PinScene s;
    ASSERT_TRUE(s.Load("Blocked"));
    PullBar* across = s.Get<PullBar>("Across");
    ASSERT_TRUE(across);
    auto* shaft = across->Picture()->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(shaft);
    EXPECT_EQ(shaft->size, (Vec2{3, 0.6f}));
    EXPECT_EQ(shaft->offset, (Vec2{1.5f, 0}));
    across->UpdateSize({6.5f, 0.6f});
    EXPECT_EQ(shaft->size, (Vec2{6.5f, 0.6f}));
    EXPECT_EQ(shaft->offset, (Vec2{3.25f, 0}));
    across->UpdateSize({3, 0.6f});

    const auto pictures = across->Picture()->GetComponentsInChildren<engine::SpriteRenderer>(true);
    ASSERT_EQ(pictures.size(), 2u) << "shaft and handle";
    for (auto* sr : pictures) EXPECT_FALSE(sr->flipY);
    s.Tap({0.5f, 0});  // blocked: it bumps and flashes
    bool allFlashed = false;
    for (int i = 0; i < 40 && !allFlashed; ++i) {
        s.run.Step(0.02f);
        allFlashed = std::all_of(pictures.begin(), pictures.end(),
                                 [](auto* sr) { return sr->color != engine::Color::White(); });
    }
    EXPECT_TRUE(allFlashed);
    s.run.Step(1);
    for (auto* sr : pictures) EXPECT_EQ(sr->color, engine::Color::White());

    ASSERT_TRUE(s.LoadText(R"({"name": "Flipped", "children": [
        {"template": "Prefabs/Objects/Pin", "name": "Left", "position": [3, 5], "rotation": [0, 0, 180]}]})",
                           "Flipped"));
    for (auto* sr : s.Get<PullBar>("Left")->Picture()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_TRUE(sr->flipY);
}

}  // namespace
}  // namespace pins_test
