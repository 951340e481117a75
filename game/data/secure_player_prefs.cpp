/*
 * Stores typed values in the preference store, with both the key and the value passed through
 * Encryption. A stored key is KeyPrefix plus the encrypted key, and a stored value is one type
 * letter plus the encrypted value. Dates and time spans are first turned into text and then travel
 * as string entries, so the formatters and parsers here must agree on the format. Getters fall
 * back to the caller's default when an entry is empty or does not decode. GetValue goes the other
 * way, from a stored key back to a typed value.
 */
#include "data/secure_player_prefs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "core/game_state.h"
#include "data/encryption.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

namespace Morvo::Common::Data {

namespace {

// Call only while a run exists, since its pointer is used directly.
engine::Prefs& Store() {
    return GameState::Run()->GetPrefs();
}

constexpr int64_t kTicksPerSecond = 10'000'000;
// A tick is 100 ns, so a day has 864,000,000,000 of them.
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = 719'162;
// The last tick the round-trip text can show: 9999-12-31T23:59:59.9999999.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
// The widest offset from UTC any zone uses.
constexpr int32_t kMaxOffsetMinutes = 14 * 60;

// Reads exactly `digits` decimal digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t digits, int64_t& out) {
    // Callers can ask for digits past the end of the text and get false, so they need no length
    // check of their own for this.
    if (pos + digits > text.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// A fraction of a second after the '.', 1 to 7 digits, as ticks; advances pos.
bool Fraction(std::string_view text, size_t& pos, int64_t& ticks) {
    size_t n = 0;
    ticks = 0;
    // Stops after seven digits, the finest a tick can show. An eighth stays at pos, where the
    // callers refuse it as leftover text.
    while (pos + n < text.size() && n < 7 && text[pos + n] >= '0' && text[pos + n] <= '9') {
        ticks = ticks * 10 + (text[pos + n] - '0');
        ++n;
    }
    if (n == 0) return false;
    // Scales short fractions up to ticks: ".25" reads as 25 with two digits, and five more factors
    // of ten make 2,500,000 ticks.
    for (size_t i = n; i < 7; ++i) ticks *= 10;
    pos += n;
    return true;
}

}  // namespace

// ---- dates and spans ------------------------------------------------------------------------

DateTime DateTime::FromUnixSeconds(int64_t unixSeconds) {
    // Times outside years 1 to 9999 have no text; they stop at the ends rather than overflow.
    constexpr int64_t kEpochSeconds = kDaysToUnixEpoch * 86'400;
    // Clamped before the epoch is added, so neither the sum nor the product below can overflow.
    const int64_t seconds =
        std::clamp(unixSeconds, -kEpochSeconds, kMaxTicks / kTicksPerSecond - kEpochSeconds);
    // Unix second 0 becomes 621,355,968,000,000,000 ticks.
    return {(kEpochSeconds + seconds) * kTicksPerSecond, DateTimeKind::Utc, 0};
}

std::string DateTime::RoundTripText() const {
    using namespace std::chrono;
    // Written out of range only by hand; shown at the nearest end, so the text always reads back.
    const int64_t ticks = std::clamp<int64_t>(Ticks, 0, kMaxTicks);
    // Also keeps the hours of the offset within the 14 that ParseRoundTrip accepts.
    const int32_t offset = std::clamp(OffsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes);
    const int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    // sys_days counts from 1970 while ticks count from year 1, hence the shift; earlier dates give
    // a negative count, which the calendar handles.
    const year_month_day ymd{sys_days{std::chrono::days{days - kDaysToUnixEpoch}}};
    const int64_t fraction = rest % kTicksPerSecond;
    rest /= kTicksPerSecond;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(rest / 3600), int(rest / 60 % 60),
                  int(rest % 60), static_cast<long long>(fraction));
    std::string out = buf;
    // A kind other than Utc or Local gets no suffix, which ParseRoundTrip also accepts.
    if (Kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (Kind == DateTimeKind::Local) {
        // The sign is written separately, so the parts are taken from the magnitude: -330 minutes
        // gives "-05:30".
        const int m = offset < 0 ? -offset : offset;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset < 0 ? '-' : '+', m / 60, m % 60);
        out += buf;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
    using namespace std::chrono;
    int64_t y, mo, d, h, mi, s;
    // The order matters: the length test comes before the direct indexing up to text[16]. The
    // fields sit at fixed places, so "2024-1-5" is refused.
    if (!Digits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, mo) ||
        text[7] != '-' || !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) ||
        text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{int(y)}, month{unsigned(mo)}, day{unsigned(d)}};
    // The calendar check turns away dates such as 30 February, but it accepts year 0, which has no
    // ticks here. Second 60 is refused too.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    size_t pos = 19;
    int64_t fraction = 0;
    // The increment steps over the '.', and Fraction then moves pos past the digits. A '.' with no
    // digit after it fails the whole text.
    if (pos < text.size() && text[pos] == '.' && !Fraction(text, ++pos, fraction)) return std::nullopt;
    DateTime out;
    const int64_t days = sys_days{ymd}.time_since_epoch().count() + kDaysToUnixEpoch;
    // These are the ticks of the clock time as written; an offset is kept beside them and not
    // subtracted.
    out.Ticks = days * kTicksPerDay + ((h * 60 + mi) * 60 + s) * kTicksPerSecond + fraction;
    const std::string_view suffix = text.substr(pos);
    if (suffix == "Z") {
        out.Kind = DateTimeKind::Utc;
    } else if (suffix.size() == 6 && (suffix[0] == '+' || suffix[0] == '-') && suffix[3] == ':') {
        int64_t oh, om;
        if (!Digits(suffix, 1, 2, oh) || !Digits(suffix, 4, 2, om) || oh > 14 || om > 59) return std::nullopt;
        out.Kind = DateTimeKind::Local;
        // "-05:30" gives -(5 * 60 + 30) = -330.
        out.OffsetMinutes = static_cast<int32_t>((suffix[0] == '-' ? -1 : 1) * (oh * 60 + om));
    } else if (!suffix.empty()) {
        return std::nullopt;
    }
    return out;
}

// Days and fraction appear only when they are not zero: minus ninety minutes is "-01:30:00", while
// one day, two hours and half a second is "1.02:00:00.5000000".
std::string TimeSpanText(TimeSpan span) {
    // Unsigned, so that even the most negative span has a magnitude.
    uint64_t t =
        span.count() < 0 ? 0 - static_cast<uint64_t>(span.count()) : static_cast<uint64_t>(span.count());
    std::string out = span.count() < 0 ? "-" : "";
    const uint64_t days = t / kTicksPerDay;
    t %= kTicksPerDay;
    const uint64_t fraction = t % kTicksPerSecond;
    t /= kTicksPerSecond;
    char buf[64];
    if (days) out += std::to_string(days) + '.';
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(t / 3600), int(t / 60 % 60), int(t % 60));
    out += buf;
    if (fraction) {
        // Written with seven digits including trailing zeros, so Fraction reads back the same
        // ticks.
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
        out += buf;
    }
    return out;
}

// Takes a bare day count ("3"), hours and minutes ("5:30"), and optional days, seconds and
// fraction ("1.02:03:04.5"), with an optional '-' in front.
std::optional<TimeSpan> ParseTimeSpan(std::string_view text) {
    size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++pos;
    // Leading number: days when a '.' follows or nothing does, else hours.
    int64_t first = 0;
    auto [p, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), first);
    // from_chars accepts a '-' of its own, so the sign test refuses "--5". Empty text and numbers
    // too large for 64 bits fail through ec.
    if (ec != std::errc{} || first < 0) return std::nullopt;
    pos = static_cast<size_t>(p - text.data());
    int64_t days = 0, h = 0, mi = 0, s = 0, fraction = 0;
    if (pos == text.size()) {
        days = first;
    } else {
        if (text[pos] == '.') {
            days = first;
            auto [q, ec2] = std::from_chars(text.data() + pos + 1, text.data() + text.size(), h);
            if (ec2 != std::errc{} || h < 0) return std::nullopt;
            pos = static_cast<size_t>(q - text.data());
        } else {
            h = first;
        }
        // Minutes are required once hours are given, and need exactly two digits; the hours may
        // have one.
        if (pos >= text.size() || text[pos] != ':' || !Digits(text, pos + 1, 2, mi)) return std::nullopt;
        pos += 3;
        if (pos < text.size() && text[pos] == ':') {
            if (!Digits(text, pos + 1, 2, s)) return std::nullopt;
            pos += 3;
            if (pos < text.size() && text[pos] == '.' && !Fraction(text, ++pos, fraction))
                return std::nullopt;
        }
        // Hours past 23 must be written as days: "30:00" is refused, "1.06:00" is accepted.
        // Leftover text is refused as well.
        if (pos != text.size() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    }
    // The magnitude must fit 64-bit ticks: up to 2^63 - 1, or 2^63 for a negative span.
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    // Compared by division so the product below cannot overflow; the largest day count is
    // 10,675,199.
    if (uint64_t(days) > limit / kTicksPerDay) return std::nullopt;
    const uint64_t dayTicks = uint64_t(days) * kTicksPerDay;
    const uint64_t rest = uint64_t(((h * 60 + mi) * 60 + s) * kTicksPerSecond + fraction);
    // Subtracting from the limit avoids a sum that might pass it. The longest positive span is
    // "10675199.02:48:05.4775807"; one tick more fits only with a '-'.
    if (rest > limit - dayTicks) return std::nullopt;
    const uint64_t magnitude = dayTicks + rest;
    // Negated while unsigned, because a magnitude of 2^63 has no positive 64-bit form.
    return TimeSpan{negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude)};
}

// ---- entries --------------------------------------------------------------------------------

std::string SecurePlayerPrefs::StoredKey(const std::string& key) {
    // The same key must give the same text on each call, or a getter could not find what a setter
    // wrote.
    return KeyPrefix + Encryption::EncryptString(key);
}

std::optional<std::string> SecurePlayerPrefs::StoredValue(const std::string& key) {
    const std::string stored = Store().GetString(StoredKey(key));
    // Also guards the substr below, which would throw on an empty string.
    if (stored.empty()) return std::nullopt;
    // Drops the type letter without comparing it, so an entry must be read with the getter that
    // matches its setter.
    return stored.substr(1);
}

void SecurePlayerPrefs::SetFloat(const std::string& key, float value) {
    Store().SetString(StoredKey(key), ValueFloatPrefix + Encryption::EncryptFloat(value));
}

void SecurePlayerPrefs::SetInt(const std::string& key, int32_t value) {
    // The type is not part of the key, so this replaces a float or string stored under the same
    // name.
    Store().SetString(StoredKey(key), ValueIntPrefix + Encryption::EncryptInt(value));
}

void SecurePlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(StoredKey(key), ValueStringPrefix + Encryption::EncryptString(value));
}

float SecurePlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto stored = StoredValue(key);
    // The default covers two cases: no stored value, and a value that DecryptFloat cannot turn
    // into a number.
    return stored ? Encryption::DecryptFloat(*stored).value_or(defaultValue) : defaultValue;
}

int32_t SecurePlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    auto stored = StoredValue(key);
    return stored ? Encryption::DecryptInt(*stored).value_or(defaultValue) : defaultValue;
}

std::string SecurePlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto stored = StoredValue(key);
    return stored ? Encryption::DecryptString(*stored).value_or(defaultValue) : defaultValue;
}

void SecurePlayerPrefs::SetDateTime(const std::string& key, const DateTime& value) {
    // A date outside years 1 to 9999 is stored as the nearest end, and reads back as that.
    SetString(key, value.RoundTripText());
}

DateTime SecurePlayerPrefs::GetDateTime(const std::string& key, const DateTime& defaultValue) {
    const std::string stored = GetString(key);
    if (stored.empty()) return defaultValue;
    // Text that is not a valid date gives the default, not a partly filled date.
    return DateTime::ParseRoundTrip(stored).value_or(defaultValue);
}

void SecurePlayerPrefs::SetTimeSpan(const std::string& key, TimeSpan value) {
    SetString(key, TimeSpanText(value));
}

TimeSpan SecurePlayerPrefs::GetTimeSpan(const std::string& key, TimeSpan defaultValue) {
    const std::string stored = GetString(key);
    if (stored.empty()) return defaultValue;
    return ParseTimeSpan(stored).value_or(defaultValue);
}

bool SecurePlayerPrefs::IsEncryptedKey(const std::string& key) {
    // Tests the prefix alone, so a true result does not promise that the rest decrypts.
    return key.starts_with(KeyPrefix);
}

std::optional<std::string> SecurePlayerPrefs::DecryptKey(const std::string& encryptedKey) {
    if (!IsEncryptedKey(encryptedKey)) {
        ::Logs::LogError(NoMatchError);
        return std::nullopt;
    }
    return Encryption::DecryptString(
        std::string_view(encryptedKey).substr(std::char_traits<char>::length(KeyPrefix)));
}

std::optional<SecurePlayerPrefs::Value> SecurePlayerPrefs::GetValue(const std::string& encryptedKey,
                                                                    const std::string& encryptedValue) {
    // The given value supplies just its type letter; the result is read from the store under the
    // decrypted key. An empty value gives an empty view here, not an exception, and is refused
    // below.
    const std::string_view letter = std::string_view(encryptedValue).substr(0, 1);
    if (letter != ValueFloatPrefix && letter != ValueIntPrefix && letter != ValueStringPrefix) {
        ::Logs::LogError(NoMatchError);
        return std::nullopt;
    }
    auto key = DecryptKey(encryptedKey);
    if (!key) return std::nullopt;
    // These getters use their own default arguments, so an entry absent from the store still
    // yields a value, not nullopt.
    if (letter == ValueFloatPrefix) return Value{GetFloat(*key)};
    if (letter == ValueIntPrefix) return Value{GetInt(*key)};
    return Value{GetString(*key)};
}

}  // namespace Morvo::Common::Data
