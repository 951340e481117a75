// Treasure: a chest crushing what it falls on, opened by the hero, touching what it slides into
// and lost to fire once; gold taken or burnt; the sword taken, striking or touching; coin heaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "objects/chest.h"
#include "objects/coin_pile.h"
#include "objects/object_pile_of_gold.h"
#include "objects/weapon.h"
#include "treasure_fixture.h"

namespace treasure_test {
namespace {

using TreasureTest = ObjectScene;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kClang = "[SoundManager] Play metalImpact (1)";

TEST_F(TreasureTest, ChestFallingOrSlidingOntoABody) {
    struct Case {
        const char* name;
        const char* under;  // the body it meets: "Goblin" (struck, touched) or "Hero" (takes it)
        Vec2 from;          // where the chest starts, relative to that body
        Vec2 velocity;
        float mass;
        const char* call;  // what the body hears
        bool clang;
    };
    // The first three cases start the chest 2.5 units above the body and let it fall. The last
    // starts it 2.5 units to the left at 7 units per second, so unslowed it covers that distance
    // in about 0.36 s, well inside the 3 s wait. Only the goblin cases with a fall expect a clang.
    const Case cases[] = {
        {"dropped onto a goblin it crushes him and clangs", "Goblin", {0, 2.5f}, {0, 0}, 1, "OnHit", true},
        // The impact stops the chest dead within the step; the fall before it still counts.
        {"dropped onto a goblin too heavy to give way", "Goblin", {0, 2.5f}, {0, 0}, 10000, "OnHit", true},
        {"dropped onto the hero it is opened instead", "Hero", {0, 2.5f}, {0, 0}, 10000, "EquipChest", false},
        {"slid into a goblin it only touches him", "Goblin", {-2.5f, -0.1f}, {7, 0}, 1, "OnCollision", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture spans all the cases. Without clearing it, the clang of the first one would
        // still be found when the hero and the slide are checked for silence.
        logs.Clear();
        ASSERT_TRUE(Load("Chest"));
        auto* chest = Get<Chest>("Chest");
        engine::GameObject* body = Find(c.under);
        ASSERT_TRUE(chest && body);
        auto* heard = body->GetComponent<CallLog>();
        body->GetComponent<engine::Rigidbody2D>()->SetMass(c.mass);
        // The start is measured from where the body stands in the loaded level, so the cases hold
        // if the level moves it.
        chest->GetTransform().SetPosition(Vec3{Where(*body) + c.from});
        chest->rb2d->SetVelocity(c.velocity);

        // Stops at the first call or after 3 s. The size check that follows therefore fails both
        // when nothing was heard and when one step delivered two calls.
        StepUntil([&] { return !heard->calls.empty(); }, 3);
        ASSERT_EQ(heard->calls.size(), 1u) << "heard nothing";
        EXPECT_EQ(heard->calls[0], c.call);
        EXPECT_EQ(logs.Contains(kClang), c.clang) << logs.Text();
        // The chest goes on lying against the body for another second. Contact that persists must
        // not count as a new hit.
        run.Step(1);
        EXPECT_EQ(heard->calls.size(), 1u) << "struck again while resting";
        EXPECT_FALSE(chest->IsBroken());
        // The level goes at once, before the next case loads the same one, so neither lookups by
        // name nor physics can meet the earlier chest.
        run->DestroyImmediate(level);
    }
}

TEST_F(TreasureTest, HeroOpensTheChestUprightOnTheCharacterLayer) {
    ASSERT_TRUE(Load("Chest"));
    auto* chest = Get<Chest>("Chest");
    engine::GameObject* hero = Find("Hero");
    ASSERT_TRUE(chest && hero);
    chest->GetTransform().SetPosition(Vec3{Where(*hero) + Vec2{0, 2.5f}});
    // Tilted by 20 degrees on purpose: the angle near 0 expected below then shows that opening
    // straightens the chest.
    chest->GetTransform().SetEulerAngles({0, 0, 20});
    StepUntil([&] { return !chest->CurrentAnimation().empty(); }, 3);
    EXPECT_EQ(chest->CurrentAnimation(), "OpenChest");
    EXPECT_EQ(chest->GetGameObject().Layer(), engine::LayerFromName("Character"));
    EXPECT_NEAR(chest->GetTransform().EulerAngles().z, 0, 1e-3f);
    EXPECT_EQ(chest->GetObjectType(), ObjectType::Chest);
    // Compares addresses: the target must be the chest's own transform, not another one with equal
    // values.
    EXPECT_EQ(&chest->GetTargetTransform(), &chest->GetTransform());
}

TEST_F(TreasureTest, BurntChestIsLostOnce) {
    // Created before the level loads, so no effect sent from the start of play is missed.
    Events<EventKey::EffectToObject> effects;
    ASSERT_TRUE(Load("Chest"));
    auto* chest = Get<Chest>("Chest");
    ASSERT_TRUE(chest);
    // Starting on the Character layer makes the Default layer expected after the fire a real
    // change made by burning.
    chest->GetGameObject().SetLayer(engine::LayerFromName("Character"));
    chest->GetTransform().SetPosition({-8, 1.5f, 0});  // above the magma
    StepUntil([&] { return chest->IsBroken(); }, 2);
    ASSERT_TRUE(chest->IsBroken());
    chest->OnBurn();  // a second flame

    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects.got[0].Type, Condition::Chest);
    EXPECT_EQ(effects.got[0].Interactive, Interactive::Destroy);
    // One line comes from the magma and one from the direct call, so the message is logged for
    // every flame. The breaking and the effect event happen for the first flame alone.
    EXPECT_EQ(logs.Count("Chest Was Burn => Game Lose!"), 2u);
    EXPECT_EQ(logs.Count("Broken Chest"), 1u);
    EXPECT_EQ(chest->GetGameObject().Layer(), engine::LayerFromName("Default"));
    EXPECT_FALSE(logs.Contains(kClang)) << "magma has no body: the chest does not clang on it";

    // A broken chest crushes nobody and is not taken.
    engine::GameObject* goblin = Find("Goblin");
    // The same 2.5 unit drop that makes an unbroken chest strike the goblin in the first test, so
    // an empty call list here comes from the chest being broken.
    chest->GetTransform().SetPosition(Vec3{Where(*goblin) + Vec2{0, 2.5f}});
    run.Step(1.5f);
    EXPECT_TRUE(goblin->GetComponent<CallLog>()->calls.empty());
}

TEST_F(TreasureTest, ChestLeavingTheTriggerItWasPutUnderReturnsToItsOwnParent) {
    ASSERT_TRUE(Load("Chest"));
    auto* chest = Get<Chest>("Chest");
    engine::GameObject* cradle = Find("Cradle");
    ASSERT_TRUE(chest && cradle);
    // One short step lets the chest note its parent. Moved under the cradle before that, it would
    // have no record of the level to go back to.
    run.Step(0.02f);
    ASSERT_EQ(chest->OldParent(), level);
    // Something carried it off into the cradle's area; it falls out of it.
    chest->GetTransform().SetParent(&cradle->GetTransform());
    StepUntil([&] { return chest->GetTransform().Parent() != &cradle->GetTransform(); }, 2);
    EXPECT_EQ(chest->GetTransform().Parent(), &level->GetTransform());
    // The height shows that the chest really fell out of the area and was not handed back while
    // still inside it.
    EXPECT_LT(Where(chest->GetGameObject()).y, 2.4f);
}

TEST_F(TreasureTest, GoldIsTakenByWhatCanTakeItButNotByAStone) {
    struct Case {
        const char* tag;
        int taken;
    };
    // The same taker meets the gold both times and just its tag differs, so the tag must decide
    // whether the gold is taken.
    for (const Case c : {Case{"Player", 1}, Case{"Stone", 0}}) {
        SCOPED_TRACE(c.tag);
        Events<EventKey::EffectToObject> effects;
        ASSERT_TRUE(Load("Gold"));
        engine::GameObject* taker = Find("Taker");
        ASSERT_TRUE(taker);
        taker->SetTag(c.tag);
        // A fixed time, not a wait for a call, because the stone case has to show that nothing
        // happens.
        run.Step(1.5f);
        EXPECT_EQ(taker->GetComponent<CallLog>()->Count("EquipGold"), c.taken);
        // Without this the stone case would also pass if the taker had stopped short of the gold.
        EXPECT_LT(Where(*taker).y, 1.2f) << "never reached the gold";
        // Taking it is the hero's report, not the pile's.
        EXPECT_TRUE(effects.got.empty());
        run->DestroyImmediate(level);
    }
}

TEST_F(TreasureTest, BurntGoldReportsCoinDestroyedAndGoes) {
    Events<EventKey::EffectToObject> effects;
    ASSERT_TRUE(Load("Gold"));
    auto* gold = Get<ObjectPileOfGold>("Gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->GetObjectType(), ObjectType::Coin);
    gold->GetTransform().SetPosition({-8, 1.5f, 0});
    // The wait ends when the pile is switched off or after 2 s, so the state is checked again
    // below to tell the two apart.
    StepUntil([&] { return !gold->GetGameObject().ActiveSelf(); }, 2);
    EXPECT_FALSE(gold->GetGameObject().ActiveSelf());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects.got[0].Type, Condition::Coin);
    EXPECT_EQ(effects.got[0].Interactive, Interactive::Destroy);
}

TEST_F(TreasureTest, AboutHalfThePilesSparkle) {
    ASSERT_TRUE(Load("Gold"));
    engine::GameObject* stored = run->Templates().Load("Prefabs/Objects/PileOfGold");
    ASSERT_TRUE(stored);
    std::vector<ObjectPileOfGold*> piles;
    // Sixty piles stand 2 units apart at height 20, from x = 0 to x = 118, which keeps them from
    // crowding one another.
    for (int i = 0; i < 60; ++i)
        piles.push_back(run->Instantiate(*stored, Vec3{float(i) * 2, 20, 0}, engine::Quat::Identity())
                            ->GetComponent<ObjectPileOfGold>());
    run.Step(0.02f);
    const auto shown = std::count_if(piles.begin(), piles.end(),
                                     [](ObjectPileOfGold* p) { return p->Particle()->ActiveSelf(); });
    // From 16 to 44 sparkling piles pass. With an even chance the mean is 30 and the spread about
    // 3.9, so a miss by 15 is very unlikely to be luck.
    EXPECT_GT(shown, 15);
    EXPECT_LT(shown, 45);
}

TEST_F(TreasureTest, SwordTakenStrikingOrTouching) {
    struct Case {
        const char* name;
        bool taker;    // a hero stand-in, else a goblin stand-in
        bool dropped;  // the sword falls onto it, else it walks into the lying sword
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"the hero walking into it takes it with its attack points",
         true,
         false,
         {"AddPriority 3", "EquipWeapon"}},
        {"the hero it falls onto takes it too", true, true, {"AddPriority 3", "EquipWeapon"}},
        {"falling onto a goblin it strikes him", false, true, {"OnHit"}},
        {"lying still it only touches a goblin", false, false, {"OnCollision"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load("Sword"));
        auto* sword = Get<Weapon>("Sword");
        engine::GameObject* other = Find("Other");
        ASSERT_TRUE(sword && other);
        // The level holds a neutral body and the case decides what it becomes. The casts are
        // needed because the two branches have unrelated pointer types and the conditional needs a
        // common one.
        CallLog* heard = c.taker ? static_cast<CallLog*>(other->AddComponent<TestTaker>())
                                 : static_cast<CallLog*>(other->AddComponent<TestVictim>());
        if (c.dropped) {
            // At speed 0 the walker leaves its body's velocity alone, so it stays under the
            // falling sword.
            other->GetComponent<TestWalker>()->speed = 0;
            sword->GetTransform().SetPosition(Vec3{Where(*other) + Vec2{0, 2.5f}});
        }
        StepUntil([&] { return !heard->calls.empty(); }, 3);
        // A little extra time lets a repeated call show up. The whole list is compared, so the
        // order counts too: the points are added before the sword is equipped.
        run.Step(0.1f);
        EXPECT_EQ(heard->calls, c.heard);
        // The hero hides the sword he takes.
        EXPECT_EQ(sword->GetGameObject().ActiveSelf(), !c.taker);
        run->DestroyImmediate(level);
    }
}

TEST_F(TreasureTest, SwordBurnsAwayAndTeleportsWhereItIsSent) {
    ASSERT_TRUE(Load("Sword"));
    auto* sword = Get<Weapon>("Sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->AttackPoint(), 3);
    EXPECT_EQ(sword->GetObjectType(), ObjectType::Sword);
    sword->OnTeleport({-8, 2, 0});
    // No step has run since the teleport, so gravity has not moved the sword and an exact
    // comparison works.
    EXPECT_EQ(Where(sword->GetGameObject()), (Vec2{-8, 2}));
    StepUntil([&] { return !sword->GetGameObject().ActiveSelf(); }, 2);
    EXPECT_FALSE(sword->GetGameObject().ActiveSelf()) << "the magma did not burn it";
}

TEST_F(TreasureTest, CoinHeapFavoursItsFirstPicture) {
    struct Case {
        std::vector<std::string> sprites;
        std::vector<int> weighted;
    };
    // Each picture is listed once, then index 0 is repeated for every picture beyond the second.
    // Four pictures give two extra zeros, so the first holds 3 of 6 entries; three give one, so it
    // holds 2 of 4. From two pictures up, the first has half the entries.
    const Case cases[] = {
        {{}, {}},
        {{"Coin"}, {0}},
        {{"Coin", "Gem"}, {0, 1}},
        {{"Coin", "CoinEdge", "Gem"}, {0, 1, 2, 0}},
        {{"Coin", "CoinEdge", "GoldBar", "Gem"}, {0, 1, 2, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        // The weights depend on the sprite list alone, so a bare pile outside any level is enough.
        CoinPile pile;
        pile.sprites = c.sprites;
        EXPECT_EQ(pile.WeightedPictures(), c.weighted) << c.sprites.size() << " pictures";
    }

    const std::string json =
        R"({"name": "Heap", "children": [{"name": "Pile", "template": "Prefabs/Objects/CoinPile", "position": [2, 1]}]})";
    ASSERT_TRUE(LoadText(json, "Heap"));
    auto* pile = Get<CoinPile>("Pile");
    ASSERT_TRUE(pile);
    run.Step(0.02f);
    const auto& coins = pile->GetTransform().Children();
    ASSERT_EQ(coins.size(), 8u);
    std::set<int> seen;
    for (size_t i = 0; i < coins.size(); ++i) {
        // Positions are local to the pile, so its place at (2, 1) does not matter: with the area
        // centred on it, a coin may lie at most half the size away on each axis.
        const Vec3 p = coins[i]->LocalPosition();
        EXPECT_LE(std::abs(p.x), pile->size.x / 2);
        EXPECT_LE(std::abs(p.y), pile->size.y / 2);
        EXPECT_EQ(p.z, 0);
        ASSERT_GE(pile->PictureOf(i), 0);
        ASSERT_LT(pile->PictureOf(i), 4);
        seen.insert(pile->PictureOf(i));
    }
    EXPECT_GT(seen.size(), 1u) << "every coin got the same picture";
}

}  // namespace
}  // namespace treasure_test
