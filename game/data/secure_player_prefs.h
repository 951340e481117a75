#pragma once
// Preference entries whose key and value are both enciphered, so they cannot be read or edited
// by hand: stored key "ENC-" + EncryptString(key), stored value a type letter ("0" float,
// "1" int, "2" string) and the enciphered value. A missing entry is never an error.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/logs.h"

namespace Morvo::Common::Data {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar instant as its round-trip text keeps it: ticks of 100 ns since 0001-01-01 00:00
// on its own clock, its kind, and for local times the offset from UTC it was written with.
struct DateTime {
    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;
    int32_t OffsetMinutes = 0;
    bool operator==(const DateTime&) const = default;

    static DateTime FromUnixSeconds(int64_t unixSeconds);  // a UTC instant
    // "2026-12-23T03:02:00.0000000Z", "…+01:00" (local), no suffix (unspecified).
    std::string RoundTripText() const;
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);
};

// Ticks of 100 ns, the unit of the stored span text "[-][d.]hh:mm:ss[.fffffff]".
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
std::string TimeSpanText(TimeSpan span);
std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

class SecurePlayerPrefs {
public:
    static constexpr const char* KeyPrefix = "ENC-";
    static constexpr const char* ValueFloatPrefix = "0";
    static constexpr const char* ValueIntPrefix = "1";
    static constexpr const char* ValueStringPrefix = "2";
    static constexpr const char* NoMatchError =
        "Could not decrypt item, no match found in known encrypted key prefixes";

    static void SetFloat(const std::string& key, float value);
    static void SetInt(const std::string& key, int32_t value);
    static void SetString(const std::string& key, const std::string& value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});

    static void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
    static bool GetBool(const std::string& key, bool defaultValue = false) {
        return GetInt(key, defaultValue ? 1 : 0) == 1;
    }

    // Enumerations are kept by name; `names` lists each value's name.
    template <class E>
    using EnumNames = std::vector<std::pair<E, std::string>>;
    template <class E>
    static void SetEnum(const std::string& key, E value, const EnumNames<E>& names) {
        for (const auto& [v, name] : names)
            if (v == value) return SetString(key, name);
        ::Logs::LogError("[SecurePlayerPrefs] an enumeration value without a name was not stored: " + key);
    }
    template <class E>
    static E GetEnum(const std::string& key, const EnumNames<E>& names, E defaultValue) {
        const std::string stored = GetString(key);
        if (stored.empty()) return defaultValue;
        for (const auto& [v, name] : names)
            if (name == stored) return v;
        ::Logs::LogWarning("[SecurePlayerPrefs] unknown enumeration name \"" + stored + "\" under " + key);
        return defaultValue;
    }

    static void SetDateTime(const std::string& key, const DateTime& value);
    static DateTime GetDateTime(const std::string& key, const DateTime& defaultValue = {});
    static void SetTimeSpan(const std::string& key, TimeSpan value);
    static TimeSpan GetTimeSpan(const std::string& key, TimeSpan defaultValue = {});

    // Whether a stored key is one of ours.
    static bool IsEncryptedKey(const std::string& key);
    // The plain key of a stored key; nullopt (and NoMatchError in the log) without the prefix.
    static std::optional<std::string> DecryptKey(const std::string& encryptedKey);
    // The plain value of a stored entry, by its type letter; nullopt (and NoMatchError in the
    // log) for an unknown letter.
    using Value = std::variant<float, int32_t, std::string>;
    static std::optional<Value> GetValue(const std::string& encryptedKey, const std::string& encryptedValue);

protected:
    static std::string StoredKey(const std::string& key);
    // The stored value without its type letter; nullopt when there is none.
    static std::optional<std::string> StoredValue(const std::string& key);
};

}  // namespace Morvo::Common::Data
