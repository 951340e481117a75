/*
 * Runs the rating prompt from its entrance to the store page. Show puts every part back to its
 * starting state and hands the star bar a callback, so each choice of stars lands in Insist.
 * Insist either asks again or, once per showing, grants immunity and schedules the thanks and the
 * store page. The prompt closes by one of its buttons or a little after the game resumes.
 */
#include "ui/rate_me.h"

#include "core/logs.h"
#include "data/saver_data.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "level/count_down_manager.h"
#include "ui/panel_parts.h"
#include "ui/rate_me_star.h"
#include "ui/term.h"

void RateMe::Fields(engine::Archive& a) {
    HeroPanel::Fields(a);
    a.Field("link", link);
    a.Field("rateButton", rateButton);
    a.Field("close", close);
    a.Field("immuneClose", immuneClose);
    a.Field("star", star);
    a.Field("sub", sub);
    a.Field("txtButton", txtButton);
    a.Field("insist", insist);
    a.Field("closeObject", closeObject);
    a.Field("main", main);
    a.Field("finishRate", finishRate);
}

void RateMe::Show(const std::any& data, bool isDuplicated) {
    HeroPanel::Show(data, isDuplicated);
    using panel_parts::ClearTaps;
    using panel_parts::OnTapAlways;
    // Show runs again for every showing, so former handlers are removed before new ones are added;
    // otherwise one tap would close the prompt several times.
    for (const auto* button : {&rateButton, &close, &immuneClose}) {
        ClearTaps(*button);
        OnTapAlways(*button, [this] { Close(); });
    }
    // A new showing may reward again: the once-only guard is for this showing.
    lockAndLock = false;
    for (const engine::Ref<engine::GameObject>& part : closeObject) panel_parts::Show(part, true);
    panel_parts::SetText(sub, panel_parts::Localized(*this, Term::Please_rate));
    panel_parts::ShowObjectOf(sub, true);
    if (RateMeStar* bar = star.Get()) {
        bar->GetGameObject().SetActive(true);
        // Clears the choice left from the last showing, which Insist would otherwise read through
        // CurrentStar.
        bar->ActiveStar(-1);
        bar->SetAction([this] { Insist(); });
    }
    panel_parts::ShowObjectOf(rateButton, false);
    panel_parts::Show(finishRate, false);
    if (engine::GameObject* view = main.Get()) {
        view->SetActive(true);
        engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
        // A scale still running from an earlier showing would fight the new one over the same
        // view.
        tweens.Kill(view);
        view->GetTransform().SetLocalScale(engine::Vec3::Zero());
        tweens.Scale(*view, engine::Vec3::One(), ShowSeconds).SetUpdate(engine::TimeKind::Real);
    }
}

void RateMe::Insist() {
    const RateMeStar* bar = star.Get();
    const int chosen = bar ? bar->CurrentStar() : -1;
    // Four stars are index 3 and ask again; five are index 4 and pass. After the grant the guard
    // sends later choices here too, so a finger still sliding over the row cannot earn a second
    // grant.
    if (chosen < FiveStars || lockAndLock) {
        panel_parts::SetText(sub, panel_parts::Localized(*this, insist));
        panel_parts::ShowObjectOf(sub, true);
        panel_parts::ShowObjectOf(rateButton, true);
        return;
    }
    lockAndLock = true;
    SaverData::SetTimeImmune(ImmuneSeconds);
    SaverData::SetWasRate(true);
    // The immune time is already stored when the countdown is told to start; with no countdown
    // manager around, none is made.
    if (CountDownManager* countdowns = panel_parts::Existing<CountDownManager>())
        countdowns->HeartImmuneCountDown(true);
    // These parts stay away until the next Show brings them back.
    for (const engine::Ref<engine::GameObject>& part : closeObject) panel_parts::Show(part, false);
    // The thanks replace the main view first, and the store page follows in the same step.
    GetGameObject().GetRuntime().GetScheduler().Delay(
        ThanksDelay,
        [this] {
            panel_parts::Show(finishRate, true);
            panel_parts::Show(main, false);
            OpenStorePage();
        },
        engine::TimeKind::Real, this);
}

void RateMe::RateMePls() {
    panel_parts::SetText(sub, panel_parts::Localized(*this, Term::Thank_you_very_much));
    panel_parts::ShowObjectOf(star, false);
    panel_parts::ShowObjectOf(rateButton, false);
}

void RateMe::OnApplicationPause(bool paused) {
    // Back from the store page, the prompt has done its part.
    if (paused) return;
    // Every resume schedules this, whether or not the store page was opened.
    GetGameObject().GetRuntime().GetScheduler().Delay(
        HideAfterResume, [this] { Close(); }, engine::TimeKind::Real, this);
}

void RateMe::OpenStorePage() {
    ++storePagesOpened;
    // No browser to hand the address to on this platform: the request is written down.
    Logs::LogFormat("[RateMe] Open {0}", link);
}

void RateMe::Close() {
    // A delayed close may come after a button has already closed the prompt, and then has nothing
    // to do.
    if (GetGameObject().ActiveSelf()) panel_parts::Close(*this);
}
