// Hazards against every kind of character: each dies once, reporting once, to whatever strikes,
// burns, freezes, clamps, poisons or blows it up; once the level is over nothing kills anyone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/character_base.h"
#include "characters/hero_animation.h"
#include "characters/hero_base.h"
#include "characters_fixture.h"
#include "engine/skeleton.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

namespace characters_test {
namespace {

using Hazard = CharacterScene;

// Ties a character template to the Condition its death is counted under. The two goblins and the
// bug share Condition::Enemy, so the count alone can't tell them apart; the trace set in each loop
// does that.
struct Kind {
    const char* templ;
    Condition reports;
};
constexpr Kind kKinds[] = {{"Characters/Hero", Condition::Hero},
                           {"Characters/Princess", Condition::Princess},
                           {"Characters/Golbin", Condition::Enemy},
                           {"Characters/GolbinArcher", Condition::Enemy},
                           {"Characters/Bug", Condition::Enemy}};

struct Blow {
    const char* name;
    std::function<bool(engine::GameObject&)> strike;  // false when the kind takes no such blow
};

template <class I, class F>
bool Through(engine::GameObject& g, F f) {
    I* i = FindContact<I>(g);
    if (i) f(*i);
    return i != nullptr;
}

const Blow kBlows[] = {
    {"hit", [](engine::GameObject& g) { return Through<IHit>(g, [](IHit& i) { i.OnHit(); }); }},
    {"burn", [](engine::GameObject& g) { return Through<IBurn>(g, [](IBurn& i) { i.OnBurn(); }); }},
    {"freeze", [](engine::GameObject& g) { return Through<IFreeze>(g, [](IFreeze& i) { i.OnFreeze(); }); }},
    {"clamp", [](engine::GameObject& g) { return Through<IClamp>(g, [](IClamp& i) { i.OnClamp(); }); }},
    {"poison", [](engine::GameObject& g) { return Through<IPoison>(g, [](IPoison& i) { i.OnPoison(); }); }},
    {"explosion",
     [](engine::GameObject& g) {
         return Through<IExplosion>(g, [](IExplosion& i) { i.OnExplosion({0, 0}); });
     }},
};

// Five kinds times six blows make thirty levels, each with a fresh victim, since one that has died
// can't show what the next blow does.
TEST_F(Hazard, EveryKindDiesOnceToEveryBlowWhileTheLevelRuns) {
    for (const Kind& kind : kKinds)
        for (const Blow& blow : kBlows) {
            SCOPED_TRACE(std::string(kind.templ) + " " + blow.name);
            ASSERT_TRUE(LoadFloor(Placed(kind.templ, "Victim", 0)));
            engine::GameObject* victim = Find("Victim");
            auto* body = victim->GetComponent<CharacterBase>();
            run.Step(0.1f);
            // A kind without the interface gives false here and stops the test. Without this check
            // a missing interface would show up only as a victim that failed to die.
            ASSERT_TRUE(blow.strike(*victim)) << "takes no such blow";
            EXPECT_TRUE(body->IsDead());
            // The same blow lands again on the dead victim and its result is dropped. The two
            // counts below must still be one, which is what shows that a death is reported once.
            blow.strike(*victim);
            EXPECT_EQ(Reports(kind.reports, Interactive::Destroy), 1u);
            EXPECT_EQ(effects->size(), 1u);
            // The name is wrapped in a std::string because comparing two const char pointers with
            // == would compare addresses, not text.
            if (std::string(blow.name) == "freeze") {
                EXPECT_TRUE(Find("Victim/Ice")->ActiveSelf());
            }
            Unload();
        }
}

// Unlike the test above, one victim takes all six blows in a row: none of them may kill, so there
// is no need to load a new level between them.
TEST_F(Hazard, NothingKillsAnyoneOnceTheLevelIsOver) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.templ);
        ASSERT_TRUE(LoadFloor(Placed(kind.templ, "Victim", 0)));
        engine::GameObject* victim = Find("Victim");
        auto* body = victim->GetComponent<CharacterBase>();
        run.Step(0.1f);
        // The end of the level is announced by hand, without anyone winning or losing, and has to
        // come before the blows because it is what makes them harmless.
        Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{0, true, false, 0});
        for (const Blow& blow : kBlows) blow.strike(*victim);
        EXPECT_FALSE(body->IsDead());
        EXPECT_TRUE(effects->got.empty());
        EXPECT_FALSE(Find("Victim/Ice")->ActiveSelf());
        Unload();
    }
}

TEST_F(Hazard, BurntHeroDiesBlackenedAndOnlyOnce) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Hero", "Hero", 0)));
    auto* hero = Get<HeroBase>("Hero");
    ASSERT_TRUE(hero);
    run.Step(0.1f);
    // Burn first, hit second, with no step between them. If the hit were taken too, it could
    // replace Die_Burn or add a second sound and a second report, and the checks below look at
    // each of these.
    FindContact<IBurn>(hero->GetGameObject())->OnBurn();
    FindContact<IHit>(hero->GetGameObject())->OnHit();
    EXPECT_EQ(hero->HeroAnimation()->CurrentAnimation(), "Die_Burn");
    EXPECT_EQ(hero->HeroAnimation()->SkeletonAnim()->Tint(), engine::Color::Black());
    EXPECT_EQ(logs.Count("[SoundManager] Play princeDie"), 1u);
    EXPECT_EQ(Reports(Condition::Hero, Interactive::Destroy), 1u);
    EXPECT_EQ(Outcome(), "lose");
    // He lies where he fell and does not celebrate the end of the level.
    run.Step(1.5f);
    EXPECT_EQ(hero->HeroAnimation()->CurrentAnimation(), "Die_Burn");
}

}  // namespace
}  // namespace characters_test
