#pragma once
// The result of a level, shown a moment after it is won or lost: the banner flies in, then the
// level number, the coin reward (flying into the counter on a first win), the IQ counting to its
// new value, the group's five markers, the gift bar and the hearts; then the ways on: next
// level, replay, home, a video for twice the reward, and a video to skip the level — or, with
// no hearts left, to get one.
//
// One panel is made for the run and shown again for every result; the first one made takes the
// advert service's double-reward and skip rewards.
#include <functional>
#include <string>
#include <vector>

#include "core/event_key.h"
#include "core/panel.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui
class CurrencyInfor;
class IngameProcess;
class ItemGiftPercent;
class LifeRemainInfor;
class NormalLifeShower;

class ResultPanel : public Panel {
    ENGINE_COMPONENT(ResultPanel)
public:
    // Every video bonus is this flat sum, whatever the level gave.
    static constexpr int DoubleRewardCoins = 200;
    static constexpr float GrantDelay = 2.0f;  // from the screen opening to the coins counted
    static constexpr float IQDelay = 2.0f;     // from the IQ change to the count starting
    static constexpr float IQCountSeconds = 0.4f;
    static constexpr float IQPulseSeconds = 0.2f;  // each way
    static constexpr float BannerSeconds = 1.0f;
    static constexpr float VideoRewardDelay = 0.2f;  // the double reward, after the video
    static constexpr float SkipDelay = 0.5f;         // the skip or free heart, after the video
    static constexpr float CoinDelayMax = 1.0f;      // a flying coin waits up to this long
    static constexpr float CoinScatter = 50.0f;      // and starts this far from its place

    // The result panel the advert service rewards, when one has been made.
    static ResultPanel* Instance();

    void Fields(engine::Archive& a) override;

    // ignoreForStory: the result follows the story scene rather than a level of its own.
    void InitData(bool isWin, bool ignoreForStory, int reward);

    // The buttons.
    void GoHome();
    void RePlayGame();
    void NextLevel();
    void DoubleRewardClick();
    void SkipReward();
    // The advert service's rewards: tag 2 and tag 3.
    void DoubleReward();
    void SkipLevel();

    void GetDataIQ(const EventKey::IQChanged& changed);
    void HidePanel(const EventKey::StartNewLevel& level);

    void CheckHeartToActive();
    void ShowStory(bool isShow);
    void ShowEffectCoin(bool isWin, bool isMore);
    void ShowIQ();
    void LoadTopBar(int level, bool isWin);

    bool LastResult() const { return lastResult; }
    bool IgnoreForStory() const { return ignoreForStory; }
    int Reward() const { return reward; }
    // The coins this result grants (shown as "+n").
    int LastTimeCoin() const { return lastTimeCoin; }
    int OldIQ() const { return oldIQ; }
    int NewIQ() const { return newIQ; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void DOEffect(bool isWin);
    void AnimationButton(bool isWin);
    void FadeIn(const engine::Ref<engine::ui::CanvasGroup>& group, float seconds, float delay = 0);
    void WriteIQ(float value);
    void Delay(float seconds, std::function<void()> fn);
    void Close();

    engine::Ref<engine::ui::Text> level;
    engine::Ref<engine::ui::Button> homeButton;
    engine::Ref<engine::ui::Button> replayButton;
    engine::Ref<engine::ui::Button> doubleRewardButton;
    engine::Ref<engine::ui::Button> nextLevelButton;
    engine::Ref<engine::ui::Button> skipLevelButton;
    engine::Ref<engine::ui::Button> replayOnLoseButton;
    engine::Ref<engine::ui::Text> nextLeveltxt;
    std::vector<engine::Ref<IngameProcess>> process;
    engine::Ref<engine::ui::CanvasGroup> mainInfo;
    engine::Ref<engine::ui::CanvasGroup> cgButtons;
    engine::Ref<engine::ui::CanvasGroup> cgtops;
    engine::Ref<ItemGiftPercent> itemGiftPercent;
    engine::Ref<engine::GameObject> storyBubble;
    engine::Ref<NormalLifeShower> normalLife;
    engine::Ref<LifeRemainInfor> lifeRemainInfor;
    engine::Ref<engine::ui::Text> rewardWatchAds;
    engine::Ref<engine::ui::Text> loseMessage;
    engine::Ref<engine::GameObject> WinGameBottom;
    engine::Ref<engine::GameObject> LoseGameBottom;
    engine::Ref<engine::GameObject> WinGameContent;
    engine::Ref<engine::GameObject> LoseGameContent;
    std::vector<engine::Ref<engine::ui::RectTransform>> effectCoin;
    std::vector<engine::Ref<engine::ui::RectTransform>> effectCoinMore;
    engine::Ref<engine::ui::RectTransform> coinTarget;
    engine::Ref<CurrencyInfor> currencyInfor;
    engine::Ref<engine::ui::Text> iqText;
    engine::Ref<engine::ui::Text> bonusCoin;
    float firstSizeMask = 5;
    float firstSizeResulth = 5;  // stored with the layout; nothing reads it
    float iqPulse = 5;           // how much the IQ line swells (or shrinks) as it counts
    engine::Ref<engine::ui::RectTransform> maskWin;
    engine::Ref<engine::ui::RectTransform> maskLose;
    engine::Ref<engine::ui::RectTransform> rectResulth;

    bool lastResult = false;
    bool ignoreForStory = false;
    int reward = 0;
    int oldIQ = 0;
    int newIQ = 0;
    float baseSize = 0;
    int lastTimeCoin = 0;
    bool wasCalculate = false;
    engine::Vec2 coinBonusPos;
    bool listening = false;
    bool countdownAttached = false;
};
