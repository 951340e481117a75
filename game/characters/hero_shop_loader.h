#pragma once
// The shop's hero: dressed like any hero display, then showing off the skin's win animation
// once before going back to standing, with the skin's name beside it.
#include <string>

#include "characters/hero_loader.h"
#include "engine/tween.h"

class HeroShopLoader : public HeroLoader {
    ENGINE_COMPONENT(HeroShopLoader)
public:
    static constexpr float ShowOffTime = 1.33f;
    static constexpr const char* IdleAnim = "Idle_NoSword";

    void Fields(engine::Archive& a) override;

    void SkinChanged() override;
    void UpdateSkeletonG(const SkinInfo& skin) override;
    void ChangeAnim();

    // The skin's name as the label shows it.
    const std::string& ShownName() const { return shownName; }

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::GameObject> nameHeroShop;
    engine::Tween tween;
    std::string shownName;
};
