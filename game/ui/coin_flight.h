#pragma once
// A coin picture of the interface flying into the coin counter: it waits, appears where it was
// put, speeds up toward the counter (slowly at first, then fast: it is pulled in), and on
// arrival hides and goes back to its rest place, ready for the next flight. Real time, so a
// stopped game does not hold the coins in the air.
#include <functional>

namespace engine::ui {
class RectTransform;
}

class CoinFlight {
public:
    static constexpr float kFlightSeconds = 1.5f;

    // Exponential ease-in: 0 at the start, 1 at the end, most of the way in the last moments.
    static float InExpo(float t);

    // `landed` runs once the coin has arrived; nothing runs if the coin is destroyed first.
    static void Launch(engine::ui::RectTransform& coin, engine::ui::RectTransform& target, float delay,
                       std::function<void()> landed);
};
