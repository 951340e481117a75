#pragma once
// The home screen: play, the shop, the level select and the settings, the level reached, and a
// badge that comes up on every third opening.
#include <string>

#include "core/panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/skeleton.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

class HomePanel : public Panel {
    ENGINE_COMPONENT(HomePanel)
public:
    // The preference that counts the openings, from 1.
    static constexpr const char* OpeningsKey = "num";
    static constexpr int BadgeEvery = 3;
    static constexpr float ComingSoonSeconds = 1.6f;
    static constexpr float ComingSoonFade = 0.25f;

    void Fields(engine::Archive& a) override;

    void Show(const std::any& data, bool duplicated) override;
    void UpdateUI();
    // The play button: the frontier level, or with no hearts left the offer of a heart (or of
    // immunity, in the group that gets that offer).
    void StartGame();
    void OpenSettingPopup();
    // No shop yet: a strip says it is coming.
    void ButtonShop();
    void ButtonSelectLevel();
    void OpenShopCoin() {}
    void ShowIconAnimation();

    engine::ui::Text* LevelText() const { return levelText.Get(); }
    engine::GameObject* Notification() const { return notification.Get(); }
    engine::ui::CanvasGroup* ComingSoon() const { return comingSoon.Get(); }
    float Number() const { return number; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::SkeletonAnimation> animator;
    engine::Ref<engine::ui::Button> settingButton;
    engine::Ref<engine::ui::Button> startGameButton;
    engine::Ref<engine::ui::Button> buttonShop;
    engine::Ref<engine::ui::Button> buttonSelectLevel;
    engine::Ref<engine::ui::Button> bonusCoinButton;
    engine::Ref<engine::ui::Text> levelText;
    std::string animDefault = "In";
    std::string animIdle = "Idle";
    std::string animOut = "Out";
    float number = 1;
    bool firstTime = true;  // stored with the layout; nothing reads it
    engine::Ref<engine::GameObject> notification;
    engine::Ref<engine::ui::CanvasGroup> comingSoon;
};
