/*
 * Keeps the input lock, the level-goal source and the screen callbacks in one record held by
 * GameState, and forwards each request to the callback registered for it. A request without a
 * callback does nothing, except that ShowAnnounceGift then runs its action itself.
 */
#include "core/screen_flow.h"

#include "core/game_state.h"

namespace {
struct Held {
    bool isLock = false;
    ScreenFlow::ConditionSource conditionSource;
    ScreenFlow::Screens screens;
};
Held& State() {
    return GameState::Get<Held>();
}
}  // namespace

bool ScreenFlow::IsLock() {
    return State().isLock;
}

void ScreenFlow::SetIsLock(bool value) {
    State().isLock = value;
}

void ScreenFlow::SetConditionSource(ConditionSource source) {
    State().conditionSource = std::move(source);
}

std::optional<Condition> ScreenFlow::LevelCondition() {
    // A copy: the source may replace itself while it answers.
    ConditionSource source = State().conditionSource;
    if (!source) return std::nullopt;
    return source();
}

void ScreenFlow::ShowHome() {
    // Called through a copy, as in the other requests, so the callback may replace the screens
    // with SetScreens while it runs.
    if (auto show = State().screens.showHome) show();
}

void ScreenFlow::ShowRateMe() {
    if (auto show = State().screens.showRateMe) show();
}

void ScreenFlow::ShowImmune(bool isChangeValueImmune) {
    if (auto show = State().screens.showImmune) show(isChangeValueImmune);
}

void ScreenFlow::ShowAnnounceGift(GiftShown gift, std::function<void()> action) {
    if (auto show = State().screens.showAnnounceGift) {
        show(gift, std::move(action));
        return;
    }
    if (action) action();
}

void ScreenFlow::SetScreens(Screens screens) {
    State().screens = std::move(screens);
}
