/*
 * Flies a coin in two stages: a delayed call shows it, then a tween moves it toward the counter.
 * Both are tied to the coin's game object and hold Refs that are checked at each use, since the
 * coin or the counter may be destroyed in the meantime.
 */
#include "ui/coin_flight.h"

#include <cmath>
#include <memory>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"

// The ends are pinned because the curve itself gives about 0.001 at 0. Halfway it is 2^-5, about
// 0.03.
float CoinFlight::InExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, 10 * (t - 1));
}

void CoinFlight::Launch(engine::ui::RectTransform& coin, engine::ui::RectTransform& target, float delay,
                        std::function<void()> landed) {
    engine::Runtime& run = coin.GetGameObject().GetRuntime();
    engine::Ref<engine::ui::RectTransform> self(&coin);
    engine::Ref<engine::ui::RectTransform> goal(&target);
    run.GetScheduler().Delay(
        delay,
        [self, goal, landed = std::move(landed), &run] {
            engine::ui::RectTransform* rect = self.Get();
            if (!rect) return;
            rect->GetGameObject().SetActive(true);
            // The start point is read after the delay, so a coin moved while waiting leaves from
            // its new place.
            const auto from = std::make_shared<engine::Vec2>(rect->CanvasPivot());
            run.GetTweens()
                .Float([] { return 0.0f; },
                       [self, goal, from](float t) {
                           engine::ui::RectTransform* r = self.Get();
                           if (!r) return;
                           // The counter is asked where it is each step: a screen may still be settling.
                           const engine::Vec2 to = goal ? goal->CanvasPivot() : *from;
                           // The easing is applied here, which is why the tween runs linear;
                           // another ease would bend the curve twice.
                           r->SetCanvasPivot(engine::Vec2::Lerp(*from, to, InExpo(t)));
                       },
                       1.0f, kFlightSeconds)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(engine::TimeKind::Real)
                .SetTarget(&rect->GetGameObject())
                .OnComplete([self, landed] {
                    engine::ui::RectTransform* r = self.Get();
                    if (!r) return;
                    r->GetGameObject().SetActive(false);
                    r->SetAnchoredPosition({0, 0});
                    // Called last, so the callback finds the coin already hidden and back at rest.
                    if (landed) landed();
                });
        },
        engine::TimeKind::Real, &coin.GetGameObject());
}
