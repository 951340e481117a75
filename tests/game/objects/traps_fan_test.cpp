// Fans: a tap switches one on or off; running, it draws the gas in reach toward it, swallows what
// comes close and, once it has swallowed enough, clears the rest in reach three seconds later.
// The gas here is a stand-in with the tag and element the fluids give their particles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/traps/fan.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

struct Fans : TrapScene {
    Fan* fan = nullptr;
    const Vec2 at{0, 4};

    void Build() {
        ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/Fan", "Fan", at.x, at.y)));
        fan = Get<Fan>("Fan");
    }
    // A puff of gas floating where it is put; heavy ones hardly move when pulled.
    engine::GameObject* Gas(Vec2 offset, float mass = 1) {
        engine::GameObject* g = Body("Gas", at + offset, {0.2f, 0.2f}, true, false, true);
        g->SetTag("Gas");
        auto* body = g->GetComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetMass(mass);
        g->AddComponent<GasStandIn>()->rb2d = body;
        return g;
    }
    std::vector<engine::GameObject*> Ring(int n, float radius, float mass = 1) {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < n; ++i) {
            const float a = 2 * engine::kPi * float(i) / float(n);
            out.push_back(Gas({radius * std::cos(a), radius * std::sin(a)}, mass));
        }
        return out;
    }
    static int Active(const std::vector<engine::GameObject*>& gs) {
        int n = 0;
        for (auto* g : gs) n += g->ActiveSelf();
        return n;
    }
};

TEST_F(Fans, ATapStartsTheSuctionThatSwallowsPullsAndFinallyClearsTheGas) {
    Build();
    const std::vector<engine::GameObject*> close = Ring(5, 1.2f);
    const std::vector<engine::GameObject*> heavy = Ring(3, 3.2f, 500);
    engine::GameObject* light = Gas({-3, 0});
    engine::GameObject* outside = Gas({4.6f, 0});
    run.Step(0.5f);
    EXPECT_EQ(Active(close), 5) << "a fan that is off does nothing";
    EXPECT_FALSE(fan->IsActive());

    Tap("Fan");
    ASSERT_TRUE(fan->IsActive());
    EXPECT_EQ(Active(close), 0) << "those within two units are swallowed at once";
    EXPECT_EQ(fan->CountGas(), 5);
    EXPECT_TRUE(fan->CleaningUp()) << "five swallowed starts the clean-up";
    run.Step(0.3f);
    EXPECT_GT(light->GetComponent<engine::Rigidbody2D>()->Velocity().x, 0.1f) << "pulled toward the fan";
    EXPECT_EQ(outside->GetComponent<engine::Rigidbody2D>()->Velocity(), (Vec2{0, 0})) << "out of reach";

    StepUntil([&] { return !light->ActiveSelf(); }, 2.5f);
    EXPECT_FALSE(light->ActiveSelf()) << "drawn in close enough to swallow";
    EXPECT_EQ(fan->CountGas(), 6);
    EXPECT_EQ(Active(heavy), 3);
    StepUntil([&] { return !fan->CleaningUp(); }, 3);
    EXPECT_EQ(Active(heavy), 0) << "cleared three seconds after the fifth";
    EXPECT_EQ(fan->CountGas(), 6) << "clearing is not swallowing";
    EXPECT_TRUE(outside->ActiveSelf());
}

TEST_F(Fans, SwitchedOffAndOnPastItsCountItNeverClearsTheRest) {
    Build();
    Ring(6, 1);
    const std::vector<engine::GameObject*> heavy = Ring(3, 3.2f, 500);
    run.Step(0.1f);
    Tap("Fan");
    EXPECT_EQ(fan->CountGas(), 6);
    EXPECT_TRUE(fan->CleaningUp());
    Tap("Fan");
    EXPECT_FALSE(fan->IsActive());
    EXPECT_FALSE(fan->CleaningUp()) << "switching off stops the clean-up";
    Ring(2, 1.5f);
    Tap("Fan");
    EXPECT_EQ(fan->CountGas(), 8);
    EXPECT_FALSE(fan->CleaningUp()) << "the count went past five, so it never reaches it again";
    run.Step(4);
    EXPECT_EQ(Active(heavy), 3);
}

TEST_F(Fans, ItSpinsUpAndDownAndItsBladesHitTheHeroOnlyWhileRunning) {
    Build();
    engine::GameObject* hero = Body("Hero", at + Vec2{3, 0}, {0.5f, 1});
    hero->SetTag("Player");
    auto* body = hero->GetComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    run.Step(0.1f);
    // Through the fan while it is off: nothing.
    body->SetVelocity({-10, 0});
    run.Step(0.6f);
    EXPECT_LT(Where(*hero).x, -2);
    EXPECT_EQ(ProbeOf(hero)->hits, 0);
    body->SetVelocity({0, 0});

    Tap("Fan");
    run.Step(0.4f);
    EXPECT_GT(fan->CurrentSpeed(), 0);
    EXPECT_LT(fan->CurrentSpeed(), 540);
    run.Step(0.7f);
    EXPECT_FLOAT_EQ(fan->CurrentSpeed(), 540) << "full speed after a second";
    body->SetVelocity({10, 0});
    run.Step(0.6f);
    EXPECT_EQ(ProbeOf(hero)->hits, 1);

    Tap("Fan");
    run.Step(1.1f);
    EXPECT_FLOAT_EQ(fan->CurrentSpeed(), 0) << "stopped a second after switching off";
    // A stranger passing does not count as the hero.
    hero->SetTag("Untagged");
    Tap("Fan");
    body->SetVelocity({-10, 0});
    run.Step(0.6f);
    EXPECT_EQ(ProbeOf(hero)->hits, 1);
}

}  // namespace
}  // namespace traps_test
