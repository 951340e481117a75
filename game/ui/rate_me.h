#pragma once
// The rating prompt with its five-star bar. Five stars thank the player with a spell of
// immunity, mark the game as rated (the level flow never asks again) and open the store page;
// fewer only ask once more for a better word, and never open the store page.
#include <any>
#include <string>
#include <vector>

#include "core/hero_panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class RateMeStar;

class RateMe : public HeroPanel {
    ENGINE_COMPONENT(RateMe)
public:
    static constexpr int ImmuneSeconds = 300;
    static constexpr float ThanksDelay = 0.1f;
    static constexpr float ShowSeconds = 0.3f;
    static constexpr float HideAfterResume = 2.0f;
    static constexpr int FiveStars = 4;  // the index of the fifth star

    void Fields(engine::Archive& a) override;

    void Show(const std::any& data, bool duplicated) override;
    void Hide(const std::any& data) override { HeroPanel::Hide(data); }
    // After every choice of stars.
    void Insist();
    // Thanks without asking (nothing in the game calls it).
    void RateMePls();

    bool LockAndLock() const { return lockAndLock; }
    const std::string& Link() const { return link; }
    // The store page opened by this run's prompts so far.
    int StorePagesOpened() const { return storePagesOpened; }

protected:
    void OnApplicationPause(bool paused) override;

private:
    void Close();
    void OpenStorePage();

    std::string link;
    engine::Ref<engine::ui::Button> rateButton;
    engine::Ref<engine::ui::Button> close;
    engine::Ref<engine::ui::Button> immuneClose;
    engine::Ref<RateMeStar> star;
    engine::Ref<engine::ui::Text> sub;
    engine::Ref<engine::ui::Text> txtButton;  // stored with the layout; nothing writes it
    std::string insist = "Rate_five_stars";
    bool lockAndLock = false;
    std::vector<engine::Ref<engine::GameObject>> closeObject;
    engine::Ref<engine::GameObject> main;
    engine::Ref<engine::GameObject> finishRate;
    int storePagesOpened = 0;
};
