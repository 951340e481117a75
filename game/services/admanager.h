#pragma once
// The advertising façade: full-screen adverts and rewarded videos. One instance, kept across
// scenes; callers reach it through Instance() and carry on when there is none.
//
// A screen asking for a rewarded video passes a small tag, never a callback: the tag is stored
// under "Reward" in the preference store while the video plays and read back when the network
// says the reward was earned, then handed to whoever receives that tag (the HUD's skip, the
// result screen's double reward and skip, the shop's cards). Receivers register by tag.
//
// No advertising network is wired in yet. The stand-in network always has a full-screen advert
// and a video ready: the advert shows nothing and is only written to the log, and a video is
// watched to its end at once, so its reward is granted in the same call.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/serialize.h"

class admanager : public engine::Component {
    ENGINE_COMPONENT(admanager)
public:
    static constexpr const char* KeyReward = "Reward";

    // The reward tags the game asks for.
    static constexpr int TagSkipLevelHud = 1;
    static constexpr int TagDoubleReward = 2;
    static constexpr int TagSkipOrHeart = 3;
    static constexpr int TagHeroSkin = 4;
    static constexpr int TagPet = 5;

    // What the stand-in network does with the next video shown.
    enum class VideoOutcome {
        Watched = 0,    // played to the end: the reward is earned
        Closed = 1,     // closed before the end: nothing is earned
        NotLoaded = 2,  // nothing to show: a new one is asked for
    };

    static admanager* Instance();

    // The receiver of a tag's reward, held for the run. With an owner, the receiver is forgotten
    // once the owner is destroyed; a later registration for the same tag replaces an earlier one.
    using RewardReceiver = std::function<void()>;
    static void SetRewardReceiver(int tag, const engine::Object* owner, RewardReceiver receiver);
    static bool HasRewardReceiver(int tag);

    void Fields(engine::Archive& a) override;

    // Shows a full-screen advert when one is loaded; nothing waits for it.
    void ShowGenericVideoAd();
    // Shows a rewarded video for tag i.
    void ShowRewardedVideAdGeneric(int i);
    // The network says the reward was earned: the stored tag's receiver gets it.
    void OnRewardedFinished();

    bool InterstitialLoaded() const { return interstitialLoaded; }
    bool RewardedLoaded() const { return rewardedLoaded && nextVideo != VideoOutcome::NotLoaded; }
    // For tests and tools standing in for the network.
    void SetNextVideo(VideoOutcome outcome) { nextVideo = outcome; }
    int InterstitialsShown() const { return interstitialsShown; }
    int VideosShown() const { return videosShown; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RequestInterstitial();
    void RequestRewarded();
    void ShowInterstitialNow();
    void ShowRewardedNow();
    // The network's reports.
    void HandleInterstitialClosed();
    void HandleRewardedClosed();
    void HandleUserEarnedReward();

    // Which network a kind of advert tries first. The second network is not part of the game,
    // so it is never ready and the first network always ends up showing.
    bool interstitialSdkFirst = true;
    bool interstitialOtherFirst = false;
    bool rewardedSdkFirst = true;
    bool rewardedOtherFirst = false;
    std::string AppID;
    std::string InterstitialAdID;
    std::string rewarded_Ad_ID;

    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    VideoOutcome nextVideo = VideoOutcome::Watched;
    int interstitialsShown = 0;
    int videosShown = 0;

    struct Slot {
        engine::Ref<admanager> instance;
    };
    engine::Ref<admanager>& OwnSlot();
};
