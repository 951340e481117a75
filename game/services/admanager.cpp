/*
 * Runs full-screen adverts and rewarded videos through one instance that outlives level changes.
 * Showing either kind goes straight through to closing it and requesting the next, all within one
 * call. For a rewarded video the caller's tag is stored in the prefs, and once the video is
 * watched that tag picks the receiver to call. Receivers are kept in the game state rather than in
 * the instance, so they can be registered without one.
 */
#include "services/admanager.h"

#include <map>

#include "core/game_state.h"
#include "core/morvo_logs.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace {

struct Receivers {
    struct Entry {
        engine::ObjectId owner;
        // Tells a receiver registered without an owner, which does not expire, from one whose
        // owner has since been destroyed.
        bool owned = false;
        admanager::RewardReceiver receiver;
    };
    std::map<int, Entry> byTag;
};

// The receiver of a tag, once its owner (if it had one) is gone, is no receiver.
const admanager::RewardReceiver* ReceiverOf(int tag) {
    Receivers& all = GameState::Get<Receivers>();
    auto it = all.byTag.find(tag);
    if (it == all.byTag.end()) return nullptr;
    if (it->second.owned && !engine::Object::Find(it->second.owner)) {
        // Dropped without being called, since the receiver may hold pointers to the owner that is
        // gone.
        all.byTag.erase(it);
        return nullptr;
    }
    // An entry holding an empty function counts as no receiver.
    return it->second.receiver ? &it->second.receiver : nullptr;
}

}  // namespace

admanager* admanager::Instance() {
    return GameState::Get<Slot>().instance.Get();
}

engine::Ref<admanager>& admanager::OwnSlot() {
    return GetGameObject().GetRuntime().State().Get<Slot>().instance;
}

void admanager::SetRewardReceiver(int tag, const engine::Object* owner, RewardReceiver receiver) {
    Receivers::Entry entry;
    entry.owned = owner != nullptr;
    // The id is kept rather than the pointer, so the owner can be looked up after it may have been
    // destroyed.
    if (owner) entry.owner = owner->Id();
    entry.receiver = std::move(receiver);
    // One receiver per tag: registering again replaces the earlier one.
    GameState::Get<Receivers>().byTag[tag] = std::move(entry);
}

bool admanager::HasRewardReceiver(int tag) {
    return ReceiverOf(tag) != nullptr;
}

void admanager::Fields(engine::Archive& a) {
    a.Field("interstitialSdkFirst", interstitialSdkFirst);
    a.Field("interstitialOtherFirst", interstitialOtherFirst);
    a.Field("rewardedSdkFirst", rewardedSdkFirst);
    a.Field("rewardedOtherFirst", rewardedOtherFirst);
    a.Field("AppID", AppID);
    a.Field("InterstitialAdID", InterstitialAdID);
    a.Field("rewarded_Ad_ID", rewarded_Ad_ID);
}

void admanager::Awake() {
    engine::Ref<admanager>& instance = OwnSlot();
    if (admanager* current = instance.Get(); current && current != this) {
        // The first instance keeps the slot and a later one removes itself. Nothing may touch this
        // object after the call, hence the return.
        GetGameObject().GetRuntime().DestroyImmediate(&GetGameObject());
        return;
    }
    instance = this;
    GetGameObject().GetRuntime().DontDestroyOnLoad(&GetGameObject());
}

void admanager::Start() {
    // Child-directed treatment would be switched on here, before the network starts.
    RequestInterstitial();
    RequestRewarded();
}

void admanager::OnDestroy() {
    engine::Ref<admanager>& instance = OwnSlot();
    // Only the instance in the slot clears it; a duplicate going away must leave the first one
    // registered.
    if (instance.Id() == Id()) instance.Reset();
}

// ---- full-screen adverts --------------------------------------------------------------------

void admanager::RequestInterstitial() {
    interstitialLoaded = true;
    Morvo::Logs::Log("[admanager] Ad Loaded");
}

void admanager::ShowGenericVideoAd() {
    Morvo::Logs::Log("[admanager] full-screen advert asked for");
    // Whichever network is asked first, only the first one can ever show.
    if (!interstitialSdkFirst && !interstitialOtherFirst) return;
    if (interstitialLoaded) {
        ShowInterstitialNow();
    } else {
        // Nothing is shown on this call; the request readies an advert for the next one.
        RequestInterstitial();
    }
}

void admanager::ShowInterstitialNow() {
    // Cleared before the closing step, whose new request sets it again. The other way round, the
    // flag would end up false.
    interstitialLoaded = false;
    ++interstitialsShown;
    HandleInterstitialClosed();
}

void admanager::HandleInterstitialClosed() {
    Morvo::Logs::Log("[admanager] Ad Closed");
    RequestInterstitial();
}

// ---- rewarded videos ------------------------------------------------------------------------

void admanager::RequestRewarded() {
    rewardedLoaded = true;
    Morvo::Logs::Log("[admanager] Video Loaded");
}

void admanager::ShowRewardedVideAdGeneric(int i) {
    // Stored before any check, so the tag stays in the prefs even when no video is shown.
    GetGameObject().GetRuntime().GetPrefs().SetInt(KeyReward, i);
    if (!rewardedSdkFirst && !rewardedOtherFirst) return;
    if (RewardedLoaded()) {
        ShowRewardedNow();
        return;
    }
    // The stand-in's new request finds a video, as a network's would once it had one.
    nextVideo = VideoOutcome::Watched;
    RequestRewarded();
    Morvo::Logs::Log("[admanager] Rewarded Video ad not loaded");
}

void admanager::ShowRewardedNow() {
    rewardedLoaded = false;
    ++videosShown;
    const VideoOutcome outcome = nextVideo;
    // Put back before the handlers run, so a chosen outcome counts for one video only.
    nextVideo = VideoOutcome::Watched;
    // The reward comes before the closing step. With any other outcome no receiver is called and
    // the stored tag is left as it is.
    if (outcome == VideoOutcome::Watched) HandleUserEarnedReward();
    HandleRewardedClosed();
}

void admanager::HandleUserEarnedReward() {
    Morvo::Logs::Log("[admanager] Video reward earned");
    OnRewardedFinished();
}

void admanager::HandleRewardedClosed() {
    Morvo::Logs::Log("[admanager] Video Closed");
    RequestRewarded();
}

void admanager::OnRewardedFinished() {
    // A video that stopped the game hands it back running.
    if (engine::GameTime().timeScale == 0) engine::SetTimeScale(1);
    engine::Prefs& prefs = GetGameObject().GetRuntime().GetPrefs();
    const int tag = prefs.GetInt(KeyReward, 0);
    // Cleared before the reward runs: a receiver that asks for another video stores its own tag.
    prefs.SetInt(KeyReward, 0);
    if (const RewardReceiver* receiver = ReceiverOf(tag)) {
        // Called through a copy because the receiver may register a new one under its own tag,
        // which would replace the function while it is running.
        const RewardReceiver call = *receiver;
        call();
    }
}
