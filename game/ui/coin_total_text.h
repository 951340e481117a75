#pragma once
// The player's coins in a text at the top of a screen. A gain counts up rather than jumping, so
// the coins that fly into the counter are seen to land.
#include "engine/component.h"
#include "engine/serialize.h"

class CoinTotalText : public engine::Component {
    ENGINE_COMPONENT(CoinTotalText)
public:
    void Fields(engine::Archive& a) override { a.Field("countSeconds", countSeconds); }

    // The number written now (the saved coins, or on its way to them).
    int Shown() const { return static_cast<int>(shown + 0.5); }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Write();

    float countSeconds = 0.5f;  // how long a change takes to count through
    double shown = 0;
    double from = 0;
    int target = 0;
    double elapsed = 0;
};
