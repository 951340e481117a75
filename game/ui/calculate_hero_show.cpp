/*
 * Suggests one skin of hero 0, drawn at random each time the component is enabled. OnEnable drives
 * the work: IndexHeroShow gathers the candidate ids, ChangStatus shows or hides the parts, and the
 * chosen skin then tints the portrait and fills in the name. Start only wires the button to the
 * home panel.
 */
#include "ui/calculate_hero_show.h"

#include <algorithm>

#include "data/saver_data.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "ui/home_panel.h"
#include "ui/ui_manager_system.h"

void CalculateHeroShow::Fields(engine::Archive& a) {
    a.Field("buttonClick", buttonClick);
    a.Field("imgShow", imgShow);
    a.Field("imgChange", imgChange);
    a.Field("txtName", txtName);
}

void CalculateHeroShow::Start() {
    // The shop is not built yet: the home screen's strip says so.
    if (engine::ui::Button* button = buttonClick.Get())
        button->OnClick().AddListener([] {
            if (UIManagerSystem* ui = UIManagerSystem::Instance())
                if (HomePanel* home = ui->GetPanel<HomePanel>()) home->ButtonShop();
        });
}

// Skin 0 is left out because the loop starts at 1. The featured test compares the position in the
// catalogue, while the list holds skin ids, so the two must not be mixed up. With 120 coins, a
// skin costing 100 gets in, and one costing 150 gets in only as a gift, as the featured one or if
// already owned.
std::vector<int> CalculateHeroShow::IndexHeroShow() {
    std::vector<int> list;
    ResourcesData* resources = ResourcesData::Instance();
    const HeroesHardData* heroes = resources ? resources->Heroes() : nullptr;
    const HeroHardDataInfo* hero = heroes ? heroes->GetHeroDataIndex(HeroShown) : nullptr;
    if (!hero) return list;
    for (size_t i = 1; i < hero->skins.size(); ++i) {
        const SkinInfo& skin = hero->skins[i];
        if (skin.IsGift() || static_cast<int>(i) == FeaturedSkinIndex ||
            SaverData::SkinHeroOwned(hero->id, skin.id) || SaverData::Coin() >= skin.cost)
            list.push_back(skin.id);
    }
    // This runs after the loop so that the worn skin drops out whichever test let it in, the
    // featured one included. The list can end up empty.
    std::erase(list, SaverData::GetCurrentSkinHero(hero->id));
    return list;
}

// The picture, decoration and name are switched off as whole objects, but the button's object
// stays active and only stops taking clicks.
void CalculateHeroShow::ChangStatus(bool isActive) {
    active = isActive;
    if (engine::ui::Button* button = buttonClick.Get()) button->SetInteractable(isActive);
    if (engine::ui::Image* image = imgShow.Get()) image->GetGameObject().SetActive(isActive);
    if (engine::GameObject* decoration = imgChange.Get()) decoration->SetActive(isActive);
    if (engine::ui::Text* name = txtName.Get()) name->GetGameObject().SetActive(isActive);
}

void CalculateHeroShow::OnEnable() {
    const std::vector<int> list = IndexHeroShow();
    LevelManager* levels = LevelManager::Instance();
    const int level = levels ? levels->CurrentLevel() : 0;
    // On levels 0 and 1 the parts are hidden, yet a skin is still drawn below, so Shown() can hold
    // an id while Active() is false.
    ChangStatus(!list.empty() && level > 1);
    shown = -1;
    if (list.empty()) return;
    // The index relies on Range leaving out its upper bound: three ids need 0 to 2. The return
    // above keeps an empty list from reaching it.
    shown =
        list[static_cast<size_t>(GetGameObject().GetRuntime().Rng().Range(0, static_cast<int>(list.size())))];
    ResourcesData* resources = ResourcesData::Instance();
    const HeroesHardData* heroes = resources ? resources->Heroes() : nullptr;
    const SkinInfo* skin = heroes ? heroes->GetSkinDataHero(HeroShown, shown) : nullptr;
    if (!skin) return;
    // No portrait per skin yet: one portrait, dressed in the skin's own colour, lightened so a
    // dark skin still reads against its frame.
    if (engine::ui::Image* image = imgShow.Get()) {
        const engine::Color c = skin->ColorBg();
        constexpr float kLighten = 0.35f;
        // Each channel moves 35% of its way to white: 0.2 becomes 0.2 + 0.8 × 0.35 = 0.48, and 1
        // stays 1.
        image->SetColor(
            {c.r + (1 - c.r) * kLighten, c.g + (1 - c.g) * kLighten, c.b + (1 - c.b) * kLighten, 1});
    }
    if (engine::ui::Text* name = txtName.Get()) name->SetText(engine::ui::Localize(skin->name));
}
