// The hero's looks: which animation requests are let through, the skin he wears in a level and
// in the shop, the ghost skin's trail, and a celebration carried over to a new skin.
#include <gtest/gtest.h>

#include <string>

#include "characters/ghost_trail.h"
#include "characters/hero_animation.h"
#include "characters/hero_base.h"
#include "characters/hero_loader.h"
#include "characters/hero_shop_loader.h"
#include "characters_fixture.h"
#include "data/heroes_hard_data.h"
#include "data/saver_data.h"
#include "engine/skeleton.h"
#include "level/resources_data.h"

namespace characters_test {
namespace {

using HeroLook = CharacterScene;

// A hero standing alone, with nothing to go for.
HeroAnimation* LoneHero(CharacterScene& scene) {
    // Returns null instead of asserting, because the fatal ASSERT macros work only in functions
    // returning void. Each caller therefore has to assert on the pointer before using it.
    if (!scene.LoadFloor(CharacterScene::Placed("Characters/Hero", "Hero", 0), 5)) return nullptr;
    scene.run.Step(engine::Time::kFixedDeltaTime);
    return scene.Get<HeroAnimation>("Hero");
}

// Tells how far the animation on track 0 has played, in seconds. An empty track gives -1, which
// can't pass for a time near 0.3.
float TrackTime(HeroAnimation& look) {
    engine::TrackEntry* entry = look.SkeletonAnim()->State()->GetCurrent(0);
    return entry ? entry->trackTime : -1;
}

// The steps close in on the moment the first part ends: after 0.3 + 0.28 = 0.58 seconds it still
// plays, and after 0.62 it has given way to a walk.
TEST_F(HeroLook, SwordWalkIsChosenOnceAfterItsFirstPart) {
    HeroAnimation* look = LoneHero(*this);
    ASSERT_TRUE(look);
    look->PlayMove(true);
    EXPECT_EQ(look->CurrentAnimation(), "Run_Sword_Draw");
    run.Step(0.3f);
    look->PlayMove(true);  // already walking: ignored, the first part plays on
    // Had the second PlayMove started the animation afresh, the track would be back near 0 instead
    // of near 0.3.
    EXPECT_NEAR(TrackTime(*look), 0.3f, 0.03f);
    run.Step(0.28f);
    EXPECT_EQ(look->CurrentAnimation(), "Run_Sword_Draw");
    run.Step(0.04f);
    // Either walk is accepted, but the one found is kept, so that the last check can demand the
    // same one a second later and not merely another valid walk.
    const std::string walk = look->CurrentAnimation();
    EXPECT_TRUE(walk == "Run_Sword" || walk == "Run_Sword_High") << walk;
    run.Step(1);
    EXPECT_EQ(look->CurrentAnimation(), walk) << "one sword walk per walk";
}

TEST_F(HeroLook, IdleFromTheWalkingCodeDoesNotCutAPickUpShort) {
    HeroAnimation* look = LoneHero(*this);
    ASSERT_TRUE(look);
    look->PlayPickUp(nullptr);
    // The first argument asks for the sword variant, the second pushes the request through. With
    // false the request is turned down while he picks something up; the same call with true,
    // further down, cuts the pick-up short.
    look->PlayIdle(true, false);
    EXPECT_EQ(look->Anim(), HeroAnimation::TypeAnim::PickUp);
    EXPECT_EQ(look->CurrentAnimation(), "PickUp_Sword");
    look->PlayIdle(true, true);
    EXPECT_EQ(look->Anim(), HeroAnimation::TypeAnim::Idle);
    const std::string idle = look->CurrentAnimation();
    EXPECT_TRUE(idle == "Idle_Sword" || idle == "Idle_Sword_Look") << idle;
    // Asks for the idle without a sword, and pushes it through, yet the sword idle stays: being in
    // the idle already outweighs both arguments. A caller can't use PlayIdle to change the variant
    // while he stands.
    look->PlayIdle(false, true);
    EXPECT_EQ(look->CurrentAnimation(), idle) << "already standing";
}

TEST_F(HeroLook, FirstLevelsSwapTheDefaultLookButNotInTheShopNorInTheWinName) {
    // Set before the level is loaded, so that the hero finds this level number when he picks his
    // look.
    SaverData::SetLevel(0);
    // The shop hero names itself as skeletonG, so its loader dresses the SkeletonAnimation on the
    // same object. It stands in the same scene as the level's hero, which lets one load show that
    // the swap reaches him and not the shop.
    ASSERT_TRUE(LoadFloor(Placed("Characters/Hero", "Hero", 0) + R"(,
        {"name": "ShopHero", "components": [
          {"type": "SkeletonAnimation", "skeletonData": "Spine/Hero/Hero", "startingAnimation": "Idle_NoSword"},
          {"type": "HeroShopLoader", "skeletonG": "ShopHero", "isShop": true, "nameHeroShop": "ShopHero"}]})",
                          5));
    run.Step(engine::Time::kFixedDeltaTime);
    auto* hero = Get<HeroBase>("Hero");
    auto* shop = Get<HeroShopLoader>("ShopHero");
    ASSERT_TRUE(hero && shop);
    EXPECT_EQ(Get<engine::SkeletonAnimation>("Hero")->Skin(), "Paladin");
    EXPECT_EQ(shop->SkeletonG()->Skin(), "Knight");
    EXPECT_EQ(shop->ShownName(), "Knight");
    EXPECT_EQ(shop->SkeletonG()->State()->GetCurrent(0)->animationName, "Idle_NoSword")
        << "opening the shop does not show off";
    // He wears the Paladin skin, but the celebration is named after Knight, the look that was
    // swapped out. The win name must therefore not be built from the skin on the skeleton.
    hero->Win();
    EXPECT_EQ(hero->HeroAnimation()->CurrentAnimation(), "Win/Knight_Win");
    EXPECT_TRUE(logs.Contains("Anim win:Win/Knight_Win"));
    EXPECT_EQ(hero->HeroAnimation()->SortingOrder(), HeroAnimation::WinSortingOrder);
}

// Starts a celebration in one skin, changes the skin twice through the saved data, and checks what
// survives on the level's hero and what the shop does in answer.
TEST_F(HeroLook, ChangingSkinKeepsACelebrationGoingAndTheGhostTrailOnceLit) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Hero", "Hero", 0) + R"(,
        {"name": "ShopHero", "components": [
          {"type": "SkeletonAnimation", "skeletonData": "Spine/Hero/Hero", "startingAnimation": "Idle_NoSword"},
          {"type": "HeroShopLoader", "skeletonG": "ShopHero", "isShop": true}]})",
                          5));
    run.Step(engine::Time::kFixedDeltaTime);
    auto* hero = Get<HeroBase>("Hero");
    auto* trail = Get<GhostTrail>("Hero/Trail");
    auto* shop = Get<HeroShopLoader>("ShopHero");
    ASSERT_TRUE(hero && trail && shop);
    engine::SkeletonAnimation* skeleton = hero->HeroAnimation()->SkeletonAnim();
    // The argument asks for the variant with the sword. It has to outlast the change of skin:
    // Win/Knight_Win_Sword must become Win/Viking_Win_Sword and not Win/Viking_Win.
    hero->HeroAnimation()->PlayWin(true);
    EXPECT_EQ(skeleton->State()->GetCurrent(0)->animationName, "Win/Knight_Win_Sword");
    // The trail has to be off here, or finding it on after the changes would prove nothing.
    EXPECT_FALSE(trail->Enabled());

    // The order matters: 5 is put on first and 2, the Viking, last. The checks below thus see the
    // last skin together with whatever passing through the first one left behind, which is the lit
    // trail.
    for (int skin : {5, 2}) {
        SaverData::BuyHeroSkin(0, skin);
        SaverData::SetCurrentHeroSkin(0, skin);
    }
    // No step is run after the loop, so the new skin and its animation must be in place as soon as
    // the saved choice changes, not on a later frame.
    EXPECT_EQ(skeleton->Skin(), "Viking");
    EXPECT_EQ(skeleton->State()->GetCurrent(0)->animationName, "Win/Viking_Win_Sword");
    EXPECT_TRUE(trail->Enabled()) << "the ghost's trail stays once lit";

    // The shop shows the new skin off once, then stands.
    EXPECT_EQ(shop->SkeletonG()->State()->GetCurrent(0)->animationName, "Win/Viking_Win");
    // 1.3 seconds in, the show still plays; at 1.36 it is over. The two steps pin its end between
    // these times, and a change in the length of Win/Viking_Win would move it.
    run.Step(1.3f);
    EXPECT_EQ(shop->SkeletonG()->State()->GetCurrent(0)->animationName, "Win/Viking_Win");
    run.Step(0.06f);
    EXPECT_EQ(shop->SkeletonG()->State()->GetCurrent(0)->animationName, HeroShopLoader::IdleAnim);
}

// Guards the link between the catalogue and the skeleton: animation names are put together from
// spineKey, so Knight needs Win/Knight_Win and Win/Knight_Win_Sword. A skin added to the catalogue
// without them fails here.
TEST_F(HeroLook, EverySkinOfTheCatalogueHasItsCelebrations) {
    const HeroesHardData* heroes = ResourcesData::Instance()->Heroes();
    ASSERT_NE(heroes, nullptr);
    std::shared_ptr<const engine::SkeletonData> data = engine::LoadSkeletonData("Spine/Hero/Hero");
    ASSERT_NE(data, nullptr);
    for (const HeroHardDataInfo& hero : heroes->Heroes)
        for (const SkinInfo& skin : hero.skins) {
            // The checks below are EXPECTs, so one run lists each skin that lacks something
            // instead of stopping at the first; the trace says which skin it was.
            SCOPED_TRACE(skin.spineKey);
            EXPECT_NE(data->FindSkin(skin.spineKey), nullptr);
            EXPECT_NE(data->FindAnimation("Win/" + skin.spineKey + "_Win"), nullptr);
            EXPECT_NE(data->FindAnimation("Win/" + skin.spineKey + "_Win_Sword"), nullptr);
        }
    EXPECT_NE(data->FindAnimation(HeroShopLoader::IdleAnim), nullptr);
}

}  // namespace
}  // namespace characters_test
