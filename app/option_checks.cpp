/*
 * Checks option values for the command line and turns text into numbers and switches. Each
 * validator follows CLI11's convention: an empty string accepts the value, and other text is the
 * message, which names what was expected or missing. The parsers at the end return no value for
 * text they cannot read, leaving the message to the caller.
 */
#include "option_checks.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace option_checks {

namespace {
std::string Got(const std::string& text) {
    return ", got '" + text + "'";
}
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

CLI::Validator NonEmpty() {
    return CLI::Validator([](std::string& text) { return text.empty() ? std::string("needs a value") : ""; },
                          "");
}

CLI::Validator WholeNumber(uint64_t min, uint64_t max, std::string what) {
    std::string wanted = "expected " + what + " from " + std::to_string(min);
    if (max != kNoLimit) wanted += " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, wanted](std::string& text) -> std::string {
            // With non-digits refused first, a failed ParseWhole below can only mean a number too
            // big for 64 bits.
            if (!AllDigits(text)) return wanted + Got(text);
            std::optional<uint64_t> n = ParseWhole(text);
            // Too big is still fine when there is no upper limit, as such a number is above any
            // minimum.
            if (!n) return max == kNoLimit ? "" : wanted + Got(text);
            return *n < min || *n > max ? wanted + Got(text) : "";
        },
        "");
}

CLI::Validator Seconds(double max) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", max);
    const std::string wanted = std::string("expected game seconds above 0, at most ") + limit;
    return CLI::Validator(
        [max, wanted](std::string& text) -> std::string {
            errno = 0;
            char* end = nullptr;
            const double s = std::strtod(text.c_str(), &end);
            // strtod skips leading spaces and reads "inf" and hex; a person types none of those.
            const bool plain = !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) &&
                               text.find_first_of("xXnNiI") == std::string::npos;
            // The end test refuses trailing text such as "5s", and errno catches numbers out of
            // range such as "1e999".
            if (!plain || *end != '\0' || errno != 0 || !std::isfinite(s) || s <= 0 || s > max)
                return wanted + Got(text);
            return "";
        },
        "");
}

CLI::Validator Folder(std::string what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            std::error_code ec;
            if (text.empty()) return "needs a value";
            // With ec passed, a path that cannot be examined counts as no folder instead of
            // throwing.
            return std::filesystem::is_directory(text, ec) ? "" : "no " + what + " at '" + text + "'";
        },
        "");
}

}  // namespace option_checks

std::optional<uint64_t> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = uint64_t(c - '0');
        // Tests for overflow before multiplying. At 1844674407370955161 a next digit of 5 just
        // fits, giving the largest 64-bit value, while 6 is refused.
        if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

// Case is ignored but the whole word must match: "ON" is true, while "o" or empty text gives no
// value, which callers must tell apart from false.
std::optional<bool> ParseOnOff(std::string_view text) {
    std::string lower;
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* on : {"true", "on", "yes", "1"})
        if (lower == on) return true;
    for (const char* off : {"false", "off", "no", "0"})
        if (lower == off) return false;
    return std::nullopt;
}
