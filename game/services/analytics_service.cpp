/*
 * Appends one JSON line per reported event to a file in the run's data folder, and answers two
 * remote settings from a JSON file in the same folder. Send passes three gates in turn: reporting
 * switched on, a data folder present, and the line written whole. The faults already logged live
 * in the run's state, so a broken disk warns once and not on every event. The remote side shares
 * only the folder lookup with the reporting side, and it reads its file afresh on each request.
 */
#include "services/analytics_service.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/game_state.h"
#include "core/logs.h"
#include "engine/clock.h"
#include "engine/json.h"
#include "engine/runtime.h"
#include "services/tracking.h"

namespace {

// What one run remembers of its reporting: a switch a test sets, and the faults already told.
struct ReportState {
    // Empty means no override, so Enabled() falls through to the environment.
    std::optional<bool> enabledOverride;
    // Paths already warned about; a different path still gets its own warning.
    std::set<std::string> unwritable;
    bool droppedTold = false;
};

ReportState& Reports() {
    return GameState::Get<ReportState>();
}

// Empty when no run is active, which callers take as having no file to write or read.
std::string DataDir() {
    engine::Runtime* run = GameState::Run();
    return run ? run->Options().dataDir : std::string();
}

// Writes a parameter as the JSON type it holds.
struct ParameterWriter {
    engine::Archive& a;
    const char* key;
    void operator()(int64_t v) const {
        int64_t copy = v;
        a.Value(key, copy);
    }
    void operator()(double v) const {
        double copy = v;
        a.Value(key, copy);
    }
    void operator()(const std::string& v) const {
        std::string copy = v;
        a.Value(key, copy);
    }
};

}  // namespace

// The override is looked at on each call, but the environment is read once and kept for the whole
// process. Changing the variable later has no effect, while an override can still flip the answer
// at any time.
bool AnalyticsService::Enabled() {
    if (const std::optional<bool>& forced = Reports().enabledOverride) return *forced;
    static const bool fromEnvironment = [] {
        const char* v = std::getenv(EnableVariable);
        return v && std::string_view(v) == "1";
    }();
    return fromEnvironment;
}

void AnalyticsService::SetEnabledOverride(std::optional<bool> enabled) {
    Reports().enabledOverride = enabled;
}

std::string AnalyticsService::FilePath() {
    const std::string dir = DataDir();
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / FileName).string();
}

void AnalyticsService::Send(std::string_view name, const Parameters& parameters) {
    if (!Enabled()) return;
    const std::string path = FilePath();
    if (path.empty()) return;
    // A report is never worth a crash: whatever goes wrong here ends with the report dropped.
    try {
        engine::Runtime* run = GameState::Run();
        int64_t time = run ? run->GetClock().UnixSeconds() : 0;
        std::string event(name);
        int version = Morvo::Common::Events::Version;
        std::string line = engine::WriteJson([&](engine::Archive& a) {
            a.Value("time", time);
            a.Value("event", event);
            a.Value(Morvo::Common::Events::KeyVersion, version);
            if (a.BeginObject("params")) {
                // The visitor picks the overload for the type held, so an int64_t of 3 and the
                // text "3" stay different in the JSON.
                for (const auto& p : parameters) std::visit(ParameterWriter{a, p.name.c_str()}, p.value);
                a.EndObject();
            }
        });
        line += '\n';
        // Opened and closed for each report, so no handle is held between events and append mode
        // keeps the earlier lines.
        std::FILE* file = std::fopen(path.c_str(), "a");
        bool written = file && std::fwrite(line.data(), 1, line.size(), file) == line.size();
        // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
        // write too.
        if (file && std::fclose(file) != 0) written = false;
        if (!written) {
            // insert reports true only the first time a path goes in, which limits the warning to
            // one per path.
            if (Reports().unwritable.insert(path).second)
                Logs::LogWarningFormat("[Tracking] Cannot write {0}; reports to it are dropped", path);
        }
    } catch (const std::exception& e) {
        if (!Reports().droppedTold) Logs::LogWarningFormat("[Tracking] A report was dropped: {0}", e.what());
        Reports().droppedTold = true;
    }
}

AnalyticsService::RemoteValues AnalyticsService::ReadRemote() {
    RemoteValues values;
    const std::string dir = DataDir();
    if (dir.empty()) return values;
    const std::filesystem::path file = std::filesystem::path(dir) / RemoteConfigFileName;
    std::error_code ec;
    // The error_code form reports a failed check as false instead of throwing, so a missing file
    // quietly means no remote values.
    if (!std::filesystem::is_regular_file(file, ec)) return values;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const bool ok = engine::ReadJson(
        text.str(),
        [&](engine::Archive& a) {
            // Presence is noted apart from the value, so a stored 0 or empty text is told from a
            // key that is absent.
            values.hasScenary = a.Has(RemoteConfigKey::Scenary);
            values.hasMaxLife = a.Has(RemoteConfigKey::MaxLives);
            a.Field(RemoteConfigKey::Scenary, values.scenary);
            a.Field(RemoteConfigKey::MaxLives, values.maxLife);
        },
        &error);
    if (!ok) {
        Logs::LogWarningFormat("[Tracking] {0} is unreadable ({1}); the defaults apply", file.string(),
                               error);
        // Returns a fresh struct, because values may be half filled by the time the parse fails.
        return {};
    }
    return values;
}

std::string AnalyticsService::GetString(std::string_view key, const std::string& fallback) {
    if (key != RemoteConfigKey::Scenary) return fallback;
    RemoteValues remote = ReadRemote();
    // A known key without a remote value gives the built-in scenary; the caller's fallback serves
    // only unknown keys here. GetInt differs: its fallback covers both cases.
    return remote.hasScenary ? remote.scenary : std::string(RemoteConfigKey::Scenary0);
}

int AnalyticsService::GetInt(std::string_view key, int fallback) {
    if (key != RemoteConfigKey::MaxLives) return fallback;
    RemoteValues remote = ReadRemote();
    return remote.hasMaxLife ? remote.maxLife : fallback;
}
