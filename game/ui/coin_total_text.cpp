/*
 * Polls the saved coins every LateUpdate and moves the written number toward them in a straight
 * line over countSeconds.
 */
#include "ui/coin_total_text.h"

#include <algorithm>
#include <string>

#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"

void CoinTotalText::OnEnable() {
    // A screen opening shows the total as it is; only changes while it is open count.
    target = SaverData::Coin();
    shown = from = target;
    // A full elapsed means no count is running.
    elapsed = countSeconds;
    Write();
}

void CoinTotalText::LateUpdate() {
    const int coins = SaverData::Coin();
    if (coins != target) {
        // Starts from the number on screen, so a second gain during a count does not make it jump:
        // at 150 on the way to 200, a new total of 300 counts from 150.
        from = shown;
        target = coins;
        elapsed = 0;
    }
    if (elapsed < countSeconds) {
        elapsed += GetGameObject().GetRuntime().GetTime().unscaledDeltaTime;
        const double t = countSeconds > 0 ? std::min(1.0, elapsed / countSeconds) : 1.0;
        shown = from + (target - from) * t;
    } else {
        shown = target;
    }
    Write();
}

void CoinTotalText::Write() {
    auto* text = GetComponent<engine::ui::Text>();
    if (!text) return;
    std::string value = std::to_string(Shown());
    if (text->GetText() != value) text->SetText(std::move(value));
}
