#pragma once
// The gift bar on the result screen: the next gift, how full the bar is, the filling after a
// first-time win and the hand-over when it reaches 100 %.
//
// The pictures, texts and slider are children set in the layout; each is shown or hidden as a
// scene object, and what it would display is kept here (the interface toolkit draws it).
#include <string>

#include "core/event_key.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/tween.h"

class ItemGiftPercent : public engine::Component {
    ENGINE_COMPONENT(ItemGiftPercent)
public:
    // What the bar shows at this moment.
    struct View {
        bool rewardShown = false;
        bool percentShown = false;  // the number and its sign
        bool questionMarkShown = false;
        bool sliderShown = false;
        bool announceFinishShown = false;
        std::string reward;  // picture key of the current gift
        std::string announce;
        std::string percent;  // the number without its sign
        float slider = 0;     // 0 to 100
    };

    void Fields(engine::Archive& a) override;

    // A change of the bar's fill, kept until the result screen animates it.
    void SaveData(const EventKey::PercentGiftChange& change);
    // Shows the current gift at its waiting or saved fill, or the finish text when none is left.
    void UpdateReward();
    // Animates the waiting change and, when it fills the bar, hands out the gift.
    void UpdateData();

    const View& GetView() const { return view; }
    const EventKey::PercentGiftChange& GiftData() const { return giftData; }
    bool IsActive() const { return isActive; }

    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseHalf = 0.25f;  // seconds up, the same down
    static constexpr float kFillSeconds = 0.5f;
    static constexpr float kNextGiftDelay = 0.2f;       // real time
    static constexpr float kResumeRefreshDelay = 0.7f;  // real time

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowPercent(float value);
    void HandOutGift();
    static void Show(const engine::Ref<engine::GameObject>& part, bool shown);

    engine::Ref<engine::GameObject> imgReward;
    engine::Ref<engine::GameObject> questionMark;  // may be absent
    engine::Ref<engine::GameObject> percentGift;
    engine::Ref<engine::GameObject> percentGiftSymbol;
    engine::Ref<engine::GameObject> announce;
    engine::Ref<engine::GameObject> announceFinish;
    engine::Ref<engine::GameObject> slider;

    EventKey::PercentGiftChange giftData;
    bool isActive = false;
    bool listening = false;
    View view;
};

// Marks the gift picture on the home screen; it has no behaviour of its own.
class GiftInHome : public engine::Component {
    ENGINE_COMPONENT(GiftInHome)
};
