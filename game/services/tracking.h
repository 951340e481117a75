#pragma once
// The game's analytics hooks. Callers fire and forget: every hook returns at once and nothing
// in the game depends on a report being sent (see AnalyticsService for where they go).
#include <string>
#include <string_view>

#include "services/morvo_events.h"

class EventLogName {
public:
    static constexpr const char* level_start = "level_start";
    static constexpr const char* level_finish = "level_finish";
    static constexpr const char* level_skip = "level_skip";
    static constexpr const char* ad_watch = "ad_watch";
    static constexpr const char* content_unlock = "content_unlock";
    static constexpr const char* ab_test = "ab_test";
};

class EventLogParam {
public:
    static constexpr const char* id = "id";
    static constexpr const char* result = "result";
    static constexpr const char* firstWin = "firstWin";
    static constexpr const char* type = "type";
    static constexpr const char* level = "level";
    static constexpr const char* scenary = "scenary";
};

class ContentUnlockName {
public:
    static constexpr const char* Hero = "hero";
    static constexpr const char* Pet = "pet";
    static constexpr const char* ImmuneHeart = "immune_heart";
};

class ContentVideo {
public:
    static constexpr const char* SkipLvl = "skiplvl";
    static constexpr const char* FreeLife = "freelife";
    static constexpr const char* Reward = "reward";
};

// Keys of the remote configuration and the experiment groups it may name.
class RemoteConfigKey {
public:
    static constexpr const char* MaxLives = "Max_Life";
    static constexpr const char* Scenary = "Scenary";
    static constexpr const char* Scenary0 = "Scenary_0";
    static constexpr const char* Scenary1 = "Scenary_1";
    static constexpr const char* Scenary2 = "Scenary_2";
};

class Tracking {
public:
    // level: 0-based index of the level placed on screen.
    static void StartLevel(int level);
    // numberPlay: the saved count of losses on the frontier level.
    static void FinishLevel(int level, bool result, int numberPlay);
    static void SkipLevel(int level);
    // level: the unlocked level; content: what the video was for (ContentVideo).
    static void AdWatch(int level, std::string_view content);
    // content: "hero_<skin>", "pet_<pet>" or "immune_heart".
    static void UnlockContent(int level, std::string_view content);
    static void SendType(std::string_view scenaryData);
    static Morvo::Common::Events::ParameterBuilder GetBuilder();
};
