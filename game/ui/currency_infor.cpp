/*
 * Shows the saved coin total, driven by the CoinChanged event. The event brings only the change;
 * the total is read from SaverData, and the count starts from the total minus the change. That
 * needs the saved total to be updated before the event is sent.
 */
#include "ui/currency_infor.h"

#include <string>

#include "core/event_dispatcher.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/text.h"

void CurrencyInfor::Fields(engine::Archive& a) {
    a.Field("valueText", valueText);
}

void CurrencyInfor::Awake() {
    Listen(true);
    // From here on OnAwake and OnKill do nothing, and the subscription lasts until OnDestroy.
    hasAssign = true;
}

void CurrencyInfor::OnDestroy() {
    Listen(false);
}

void CurrencyInfor::OnAwake() {
    if (!hasAssign) Listen(true);
}

void CurrencyInfor::OnKill() {
    if (!hasAssign) Listen(false);
}

// Repeated calls are harmless because the listening flag is compared first. If the dispatcher no
// longer exists at removal, only the flag is cleared.
void CurrencyInfor::Listen(bool on) {
    if (on == listening) return;
    if (!on && !Morvo::EventDispatcher::Exists()) {
        listening = false;
        return;
    }
    auto* events = Morvo::EventDispatcher::Instance();
    if (on)
        events->AddListener<EventKey::CoinChanged>(this, &CurrencyInfor::OnCoinChanged);
    else
        events->RemoveListener<EventKey::CoinChanged>(this, &CurrencyInfor::OnCoinChanged);
    listening = on;
}

void CurrencyInfor::OnEnable() {
    // The whole total is passed as the change, so a counter being shown counts up from 0.
    OnValueChange(SaverData::Coin());
}

bool CurrencyInfor::Counting() const {
    return GetGameObject().GetRuntime().GetScheduler().Running(counting);
}

void CurrencyInfor::OnValueChange(int value) {
    // A hidden counter catches up when it is shown again.
    if (!GetGameObject().ActiveInHierarchy()) return;
    changedValue = value;
    const int target = SaverData::Coin();
    currentValue = target;
    engine::Scheduler& scheduler = GetGameObject().GetRuntime().GetScheduler();
    // The old count must stop first, or two routines would write to the same text.
    scheduler.Cancel(counting);
    if (changedValue < -1 || changedValue > 1) {
        // With a total of 125 after a gain of 25, this counts from 100 to 125.
        counting = scheduler.Start(Count(target - changedValue, target), this);
    } else {
        Write(target);
    }
}

void CurrencyInfor::Write(int value) {
    if (engine::ui::Text* text = valueText.Get()) text->SetText(std::to_string(value));
}

engine::Routine CurrencyInfor::Count(int from, int target) {
    float timer = 0;
    while (true) {
        if (timer >= CountSeconds) {
            // Writes the exact target at the end, whatever the length of the last frame.
            Write(target);
            co_return;
        }
        const float t = timer / CountSeconds;
        Write(static_cast<int>(static_cast<float>(from) + static_cast<float>(target - from) * t));
        co_await engine::NextFrame();
        // Counted on real time: a menu over a stopped game still counts.
        timer += GetGameObject().GetRuntime().GetTime().unscaledDeltaTime;
    }
}
