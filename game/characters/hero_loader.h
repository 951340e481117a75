#pragma once
// Dresses a hero display (the hero in a level, or a hero on a screen) in the selected skin, adds
// the skin's effect and puffs smoke at the skeleton's "Skin" event. A hero who is celebrating
// keeps celebrating in the new skin.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/skeleton.h"

class SkinInfo;

class HeroLoader : public engine::Component {
    ENGINE_COMPONENT(HeroLoader)
public:
    // The skin that wears a trail of after-images.
    static constexpr int GhostSkin = 5;
    // On the first levels a hero in the default look wears this skin instead.
    static constexpr int FirstLevelsSkin = 4;
    static constexpr int FirstLevelsCount = 2;
    static constexpr float SmokeLife = 1;

    void Fields(engine::Archive& a) override;

    virtual void SkinChanged();
    virtual void UpdateSkeletonA(const std::string& spine);
    virtual void UpdateSkeletonG(const SkinInfo& skin);

    // A win animation of another skin, with the sword or not as it was; false for other animations.
    static bool GetAnimationWin(const std::string& currentAnimation, const std::string& nextAnim,
                                std::string& newAnim);

    void SpawnSmokeNormal();
    void SpawnSmokeGraphic();

    engine::GameObject* Efx() const { return efx.Get(); }
    engine::SkeletonAnimation* SkeletonA() const { return skeletonA.Get(); }
    engine::SkeletonAnimation* SkeletonG() const { return skeletonG.Get(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The skin of the selected hero and skin number; nullptr (logged) when the catalogue has none.
    static const SkinInfo* SkinOf(int idHero, int idSkin);
    void PutOn(engine::SkeletonAnimation& skeleton, const std::string& spine);
    void SpawnSmoke(engine::GameObject* effect, engine::Vec3 at);

    engine::Ref<engine::SkeletonAnimation> skeletonA;
    engine::Ref<engine::SkeletonAnimation> skeletonG;
    bool isShop = false;
    engine::Ref<engine::GameObject> particalNinja;
    engine::Ref<engine::GameObject> particalNinjaGraphic;
    std::string eventKey = "Skin";
    engine::Ref<engine::GameObject> efx;

private:
    bool subscribed = false;
};
