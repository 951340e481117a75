/*
 * Reads the selected hero and skin from SaverData, finds the matching SkinInfo and puts it on up
 * to two skeletons, then swaps the pooled effect that goes with it. The same path runs when the
 * component is enabled and at each ChangeSkinHero event. Separately, an animation event on either
 * skeleton spawns a puff of smoke that goes back to the pool after SmokeLife.
 */
#include "characters/hero_loader.h"

#include "characters/ghost_trail.h"
#include "core/animation_helper.h"
#include "core/event_dispatcher.h"
#include "core/logs.h"
#include "core/pool_manager.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/templates.h"
#include "level/resources_data.h"

void HeroLoader::Fields(engine::Archive& a) {
    a.Field("skeletonA", skeletonA);
    a.Field("skeletonG", skeletonG);
    a.Field("isShop", isShop);
    a.Field("particalNinja", particalNinja);
    a.Field("particalNinjaGraphic", particalNinjaGraphic);
    a.Field("eventKey", eventKey);
}

void HeroLoader::Start() {
    // SkinChanged is virtual, so this registration reaches a derived class's override too.
    // OnDestroy has to name the same object and method to undo it.
    Morvo::EventDispatcher::Instance()->AddListener<EventKey::ChangeSkinHero>(this, &HeroLoader::SkinChanged);
    subscribed = true;
    // The callbacks are handed to the skeletons' animation states, so they hold a Ref and check it
    // rather than keep a bare this that could dangle.
    engine::Ref<HeroLoader> self(this);
    if (engine::SkeletonAnimation* a = skeletonA.Get())
        Helper::AnimationHelper::AddEvent(a->State(), eventKey, [self] {
            if (HeroLoader* me = self.Get()) me->SpawnSmokeNormal();
        });
    if (engine::SkeletonAnimation* g = skeletonG.Get())
        Helper::AnimationHelper::AddEvent(g->State(), eventKey, [self] {
            if (HeroLoader* me = self.Get()) me->SpawnSmokeGraphic();
        });
    eventKey = "Skin";
}

void HeroLoader::OnEnable() {
    SkinChanged();
}

void HeroLoader::OnDestroy() {
    // The dispatcher may already be gone at shutdown, hence Exists before Instance. The subscribed
    // flag covers a loader destroyed before its Start ran.
    if (subscribed && Morvo::EventDispatcher::Exists())
        Morvo::EventDispatcher::Instance()->RemoveListener<EventKey::ChangeSkinHero>(
            this, &HeroLoader::SkinChanged);
    subscribed = false;
}

const SkinInfo* HeroLoader::SkinOf(int idHero, int idSkin) {
    const HeroesHardData* heroes = ResourcesData::Instance()->Heroes();
    const SkinInfo* skin = heroes ? heroes->GetSkinDataHero(idHero, idSkin) : nullptr;
    if (!skin) Logs::LogWarningFormat("[HeroLoader] No skin {0} for hero {1}", idSkin, idHero);
    return skin;
}

// Works from the saved selection alone, so it can be called at any time and repeatedly. When the
// catalogue has no such skin it returns early, and the old look and effect stay as they were.
void HeroLoader::SkinChanged() {
    const int idHero = SaverData::CurrentHeroSelect();
    int idSkin = SaverData::CurrentSkinHeroSelect();
    // Outside the shop, saved skin 0 at level 0 or 1 becomes skin 4; at level 2 it stays 0. Only
    // the local number changes, so the saved choice is kept.
    if (!isShop && idSkin == 0 && SaverData::Level() < FirstLevelsCount) idSkin = FirstLevelsSkin;
    const SkinInfo* skin = SkinOf(idHero, idSkin);
    if (!skin) return;
    UpdateSkeletonA(skin->spineKey);
    UpdateSkeletonG(*skin);

    PoolManager* pool = PoolManager::Instance();
    if (engine::GameObject* old = efx.Get()) {
        if (pool) pool->Recycle(old);
        // Cleared even when the new skin has no effect; otherwise the next change would recycle
        // the same object a second time.
        efx.Reset();
    }
    if (!skin->effectInGame.empty() && pool)
        if (engine::GameObject* effect = GetGameObject().GetRuntime().Templates().Load(skin->effectInGame))
            efx = pool->Spawn(effect, &GetTransform(), engine::Vec3{0, 0.7f, 0});
}

void HeroLoader::PutOn(engine::SkeletonAnimation& skeleton, const std::string& spine) {
    if (!skeleton.SetSkin(spine))
        Logs::LogWarningFormat("[HeroLoader] Skeleton {0} has no skin {1}", skeleton.SkeletonDataPath(),
                               spine);
    skeleton.SetToSetupPose();
}

void HeroLoader::UpdateSkeletonA(const std::string& spine) {
    if (engine::SkeletonAnimation* skeleton = skeletonA.Get()) {
        PutOn(*skeleton, spine);
        engine::AnimationState* state = skeleton->State();
        engine::TrackEntry* entry = state ? state->GetCurrent(0) : nullptr;
        // With no state or nothing on track 0 the name is empty, GetAnimationWin then returns
        // false, and PlayAnimation is not reached with a null state.
        const std::string current = entry ? entry->animationName : std::string{};
        Logs::Log(current);
        std::string next;
        if (GetAnimationWin(current, spine, next))
            Helper::AnimationHelper::PlayAnimation(state, 0, next, true);
    }
    // Once on, the trail stays: taking the ghost skin off leaves it running.
    if (SaverData::CurrentSkinHeroSelect() == GhostSkin)
        if (auto* trail = GetGameObject().GetComponentInChildren<GhostTrail>(true)) trail->SetEnabled(true);
}

void HeroLoader::UpdateSkeletonG(const SkinInfo& skin) {
    engine::SkeletonAnimation* skeleton = skeletonG.Get();
    if (!skeleton) return;
    // Same steps as UpdateSkeletonA, but without the ghost trail, which is handled there once for
    // the whole display.
    PutOn(*skeleton, skin.spineKey);
    engine::AnimationState* state = skeleton->State();
    engine::TrackEntry* entry = state ? state->GetCurrent(0) : nullptr;
    const std::string current = entry ? entry->animationName : std::string{};
    std::string next;
    if (GetAnimationWin(current, skin.spineKey, next))
        Helper::AnimationHelper::PlayAnimation(state, 0, next, true);
    Logs::Log(current);
}

// Works on names only: "Win/A_Win_Sword" with nextAnim "B" gives "Win/B_Win_Sword", and
// "Win/A_Win" gives "Win/B_Win". A name without "Win" leaves newAnim empty and returns false.
bool HeroLoader::GetAnimationWin(const std::string& currentAnimation, const std::string& nextAnim,
                                 std::string& newAnim) {
    newAnim.clear();
    if (currentAnimation.find("Win") == std::string::npos) return false;
    newAnim = "Win/" + nextAnim + "_Win";
    if (currentAnimation.find("Sword") != std::string::npos) newAnim += "_Sword";
    return true;
}

void HeroLoader::SpawnSmoke(engine::GameObject* effect, engine::Vec3 at) {
    PoolManager* pool = PoolManager::Instance();
    if (!effect || !pool) return;
    engine::GameObject* puff = pool->Spawn(effect, &GetTransform(), at);
    if (!puff) return;
    // The puff may be destroyed before the delay ends, so the callback holds a Ref and asks for
    // the pool again instead of keeping either pointer.
    engine::Ref<engine::GameObject> spawned(puff);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        SmokeLife,
        [spawned] {
            if (engine::GameObject* p = spawned.Get())
                if (PoolManager* pool = PoolManager::Instance()) pool->Recycle(p);
        },
        engine::TimeKind::Game, this);
}

void HeroLoader::SpawnSmokeNormal() {
    SpawnSmoke(particalNinja.Get(), {0, 1, 0});
}

void HeroLoader::SpawnSmokeGraphic() {
    SpawnSmoke(particalNinjaGraphic.Get(), {0, 100, 0});
}
