#pragma once
// The level flow's share of the screens, held for the run: the input lock the screens check
// while a result or an advert break runs, where the win stinger learns the level's goal, and the
// screens the level flow asks for (home at the start, the rating prompt, immunity, a gift). The
// level flow sets and asks; the game's panel manager answers. Neither includes the other.
#include <functional>
#include <optional>
#include <tuple>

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
    // The immunity popup (isChangeValueImmune: it counts the immunity just given).
    static void ShowImmune(bool isChangeValueImmune);
    // A gift won: hero or pet id, skin id, and whether it is a hero skin; `action` runs once
    // the announcement is closed (at once when nobody shows it).
    using GiftShown = std::tuple<int, int, bool>;
    static void ShowAnnounceGift(GiftShown gift, std::function<void()> action);
    struct Screens {
        std::function<void()> showHome;
        std::function<void()> showRateMe;
        std::function<void(bool)> showImmune;
        std::function<void(GiftShown, std::function<void()>)> showAnnounceGift;
    };
    static void SetScreens(Screens screens);
};
