#pragma once
// The local analytics and remote-configuration service behind Tracking and Morvo's Events.
//
// Reports are written only when PINFALL_ANALYTICS=1 is in the environment (or a test turns
// them on): one JSON object per line, appended to analytics.jsonl in the run's data folder.
// Otherwise, and for a run that keeps its preferences in memory, nothing is written. A file
// that cannot be written is logged once and its reports are dropped; no call ever fails or
// waits on anything but one short append.
//
// Remote configuration comes from remote_config.json in the data folder when it is there
// ({"Scenary": "Scenary_1", "Max_Life": 2}), else from the defaults below.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/morvo_events.h"

class AnalyticsService {
public:
    static constexpr const char* EnableVariable = "PINFALL_ANALYTICS";
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* RemoteConfigFileName = "remote_config.json";

    using Parameters = std::vector<Morvo::Common::Events::ParameterBuilder::Parameter>;

    static void Send(std::string_view name, const Parameters& parameters);

    // Whether reports are written; read from the environment on first use.
    static bool Enabled();
    // Tests and tools decide instead of the environment; nullopt goes back to it.
    static void SetEnabledOverride(std::optional<bool> enabled);
    // The file reports go to for the current run; empty when there is none.
    static std::string FilePath();

    // A remote value, or the fallback when neither the settings file nor the defaults have it.
    static std::string GetString(std::string_view key, const std::string& fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);

private:
    struct RemoteValues {
        std::string scenary;
        int maxLife = 0;
        bool hasScenary = false;
        bool hasMaxLife = false;
    };
    static RemoteValues ReadRemote();
};
