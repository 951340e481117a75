/*
 * Shows the strip with a fresh pair of button handlers at each opening, and hides it again; its
 * taps are heard even while the screens are locked.
 */
#include "ui/no_internet_panel.h"

#include "engine/game_object.h"
#include "ui/panel_parts.h"

void NoInternetPanel::Fields(engine::Archive& a) {
    a.Field("btnWatchVideo", btnWatchVideo);
    a.Field("btnWatchLater", btnWatchLater);
}

void NoInternetPanel::Open(std::function<void()> getReward, std::function<void()> watchLater) {
    GetGameObject().SetActive(true);
    // Clearing comes first, so a button whose callback is empty does nothing instead of running
    // the former one.
    ClearBtn();
    if (watchLater) panel_parts::OnTapAlways(btnWatchLater, std::move(watchLater));
    if (getReward) panel_parts::OnTapAlways(btnWatchVideo, std::move(getReward));
}

void NoInternetPanel::Close() {
    GetGameObject().SetActive(false);
}

void NoInternetPanel::ClearBtn() {
    panel_parts::ClearTaps(btnWatchVideo);
    panel_parts::ClearTaps(btnWatchLater);
}
