/*
 * Turns event calls of several shapes into a name plus a parameter list and passes them to
 * AnalyticsService::Send. The Log overloads that take a single value build a one-entry list
 * through ParameterBuilder, so they follow the same rules as lists built by hand. Error reports
 * are ordinary events named "error" with the text under "message". The enumeration texts come from
 * fixed tables indexed by the enum's number.
 */
#include "services/morvo_events.h"

#include <array>

#include "core/morvo_logs.h"
#include "services/analytics_service.h"

namespace Morvo::Common {

namespace {

template <size_t N>
std::string Lookup(const std::array<const char*, N>& texts, int value, const char* enumName) {
    // Both ends are checked because a cast can put any number in an enum; with 6 screens, 0 to 5
    // pass, while 6 and -1 fall through to the warning.
    if (value >= 0 && value < static_cast<int>(N)) return texts[static_cast<size_t>(value)];
    // Forced: a missing entry is a programming slip worth seeing even with the log off.
    Morvo::Logs::LogWarning(
        engine::Format("Please set FastToString of {0} enum {1} ", enumName, std::to_string(value)), true);
    // An undefined value has no name of its own, only its number.
    return std::to_string(value);
}

// Each text sits at its enum value, so Shop = 4 reads "shop". A new value needs its text at the
// same position and a larger size; a list shorter than its declared size still compiles and leaves
// null pointers that Lookup would turn into strings.
constexpr std::array<const char*, 6> kScreens = {"main", "game_play", "pause", "home", "shop", "setting"};
constexpr std::array<const char*, 8> kCurrencies = {"usd",    "coin",    "gem",     "gold",
                                                    "silver", "diamond", "stamina", "crystal"};
constexpr std::array<const char*, 8> kCategories = {"weapon", "revive",   "ship",    "character",
                                                    "skin",   "currency", "trading", "support"};

}  // namespace

std::string Events::FastToString(Screen value) {
    return Lookup(kScreens, static_cast<int>(value), "Screen");
}
std::string Events::FastToString(Currency value) {
    return Lookup(kCurrencies, static_cast<int>(value), "Currency");
}
std::string Events::FastToString(Category value) {
    return Lookup(kCategories, static_cast<int>(value), "Category");
}

Events::ParameterBuilder& Events::ParameterBuilder::Add(std::string_view parameterName, int64_t value) {
    parameters.push_back({std::string(parameterName), value});
    return *this;
}

Events::ParameterBuilder& Events::ParameterBuilder::Add(std::string_view parameterName, double value) {
    parameters.push_back({std::string(parameterName), value});
    return *this;
}

Events::ParameterBuilder& Events::ParameterBuilder::Add(std::string_view parameterName,
                                                        std::string_view value) {
    // Only the parameter is left out. The builder is still returned, so a chain goes on and the
    // event itself is sent.
    if (!value.empty()) parameters.push_back({std::string(parameterName), std::string(value)});
    return *this;
}

void Events::Log(std::string_view name) {
    AnalyticsService::Send(name, {});
}
void Events::Log(std::string_view name, std::string_view parameterName) {
    // DefaultLongValue is an int64_t, so this goes straight to the 64-bit overload with the value
    // 1.
    Log(name, parameterName, DefaultLongValue);
}
void Events::Log(std::string_view name, std::string_view parameterName, int value) {
    // The cast selects the 64-bit overload; without it this function would call itself without
    // end.
    Log(name, parameterName, static_cast<int64_t>(value));
}
void Events::Log(std::string_view name, std::string_view parameterName, int64_t value) {
    AnalyticsService::Send(name, ParameterBuilder::Create().Add(parameterName, value).Parameters());
}
void Events::Log(std::string_view name, std::string_view parameterName, double value) {
    AnalyticsService::Send(name, ParameterBuilder::Create().Add(parameterName, value).Parameters());
}
void Events::Log(std::string_view name, std::string_view parameterName, std::string_view value) {
    AnalyticsService::Send(name, ParameterBuilder::Create().Add(parameterName, value).Parameters());
}
void Events::Log(std::string_view name, const ParameterBuilder& parameterBuilder) {
    AnalyticsService::Send(name, parameterBuilder.Parameters());
}

void Events::LogError(std::string_view error) {
    // With an empty text the event still goes out, but with no "message" parameter.
    AnalyticsService::Send("error", ParameterBuilder::Create().Add("message", error).Parameters());
}
void Events::LogException(const std::exception& exception) {
    LogError(exception.what());
}
// With NDEBUG defined the body is empty and the parameter unused, hence the attribute.
void Events::LogErrorDebug([[maybe_unused]] const std::exception& exception) {
#ifndef NDEBUG
    LogError(exception.what());
#endif
}

}  // namespace Morvo::Common
