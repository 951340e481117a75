/*
 * Extends the base loader's dressing with a show-off: a skin change first dresses the skeletons,
 * then plays the win animation on skeletonG and schedules the return to IdleAnim after
 * ShowOffTime. Being enabled takes only the dressing step.
 */
#include "characters/hero_shop_loader.h"

#include "core/animation_helper.h"
#include "data/saver_data.h"
#include "data/skin_info.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

void HeroShopLoader::Fields(engine::Archive& a) {
    HeroLoader::Fields(a);
    a.Field("nameHeroShop", nameHeroShop);
}

void HeroShopLoader::OnEnable() {
    // Opening the shop shows the hero as he is; only a change of skin shows off.
    HeroLoader::SkinChanged();
}

void HeroShopLoader::SkinChanged() {
    // Dressing comes first, so the win animation plays on the new skin and not the old one.
    HeroLoader::SkinChanged();
    ChangeAnim();
}

void HeroShopLoader::ChangeAnim() {
    // Killed before anything can return early; a return to idle left from the previous change
    // would cut the new animation short.
    tween.Kill();
    engine::SkeletonAnimation* skeleton = skeletonG.Get();
    const SkinInfo* skin = SkinOf(SaverData::CurrentHeroSelect(), SaverData::CurrentSkinHeroSelect());
    if (!skeleton || !skin) return;
    Helper::AnimationHelper::PlayAnimation(skeleton->State(), 0, "Win/" + skin->spineKey + "_Win", false);
    engine::Ref<engine::SkeletonAnimation> shown(skeleton);
    tween = GetGameObject()
                .GetRuntime()
                .GetTweens()
                .DelayedCall(ShowOffTime,
                             [shown] {
                                 if (engine::SkeletonAnimation* s = shown.Get())
                                     Helper::AnimationHelper::PlayAnimation(s->State(), 0, IdleAnim, false);
                             })
                .SetTarget(&GetGameObject());
}

void HeroShopLoader::UpdateSkeletonG(const SkinInfo& skin) {
    // nameHeroShop acts only as a switch here: without it shownName keeps its earlier text.
    HeroLoader::UpdateSkeletonG(skin);
    // No translation table yet: the term is its own text.
    if (nameHeroShop) shownName = skin.name;
}
