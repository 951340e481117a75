#pragma once
// The level flow's share of the screens, held for the run: the input lock the screens check
// while a result or an advert break runs, where the win stinger learns the level's goal, and the
// two screens the level flow asks for (home at the start, the rating prompt after a win). The
// level flow sets and asks; the game's panel manager answers. Neither includes the other.
#include <functional>
#include <optional>

#include "core/event_key.h"

class ScreenFlow {
public:
    // Not a thread lock: a gate screens check before reacting to a tap.
    static bool IsLock();
    static void SetIsLock(bool value);

    // What the level on screen asks for; without a source there is no level goal to tell.
    using ConditionSource = std::function<Condition()>;
    static void SetConditionSource(ConditionSource source);
    static std::optional<Condition> LevelCondition();

    // Requests the level flow makes; nothing happens until the panel manager answers them.
    static void ShowHome();
    static void ShowRateMe();
    struct Screens {
        std::function<void()> showHome;
        std::function<void()> showRateMe;
    };
    static void SetScreens(Screens screens);
};
