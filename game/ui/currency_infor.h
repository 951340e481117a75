#pragma once
// The coin counter of the home screen, the HUD and the result screen: it shows the saved total
// and counts up or down to it over half a second when the coins change by more than one.
#include "core/event_key.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scheduler.h"

namespace engine::ui {
class Text;
}

class CurrencyInfor : public engine::Component {
    ENGINE_COMPONENT(CurrencyInfor)
public:
    static constexpr float CountSeconds = 0.5f;

    void Fields(engine::Archive& a) override;

    // value: the change in the coin total.
    void OnValueChange(int value);
    // For a screen that owns the counter: listening begins and ends with it unless the
    // counter has listened since it was made.
    void OnAwake();
    void OnKill();

    int ChangedValue() const { return changedValue; }
    int CurrentValue() const { return currentValue; }
    bool HasAssign() const { return hasAssign; }
    bool Counting() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnCoinChanged(const EventKey::CoinChanged& e) { OnValueChange(e.Value); }
    void Listen(bool on);
    void Write(int value);
    engine::Routine Count(int from, int target);

    engine::Ref<engine::ui::Text> valueText;
    int changedValue = 0;
    int currentValue = 0;
    bool hasAssign = false;
    bool listening = false;
    engine::CallHandle counting;
};
