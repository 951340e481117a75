/*
 * Turns Unix seconds into local calendar fields and finds the start of the local day, using
 * integers throughout. Both conversions add the UTC offset valid at that instant, then split the
 * sum into whole days and a remainder. SystemClock takes the time and the offset from the C
 * library.
 */
#include "engine/clock.h"

#include <ctime>

namespace engine {

namespace {

constexpr int64_t kSecondsPerDay = 86'400;

// Rounds toward minus infinity where C++ division truncates: FloorDiv(-1, 86'400) is -1, not 0, so
// the second before the epoch falls on the day before it.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Proleptic Gregorian date of a day count from 1970-01-01, computed in 400-year eras
// (146'097 days each) counted from 0000-03-01 so that the leap day ends each year.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days + 719'468;  // days from 0000-03-01
    int64_t era = FloorDiv(z, 146'097);
    int64_t dayOfEra = z - era * 146'097;  // [0, 146096]
    // Leap days are taken out before dividing by 365. Day 1'460 is a leap day that ends year 3:
    // (1'460 - 1) / 365 gives 3, where a plain division would give 4.
    int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;  // [0, 399]
    int64_t dayOfYear =
        dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // [0, 365], from March 1
    // Counted from March, month lengths repeat 31, 30, 31, 30, 31, which is 153 days per five
    // months. Day 31 gives 157 / 153 = 1, April, and the next line gives 31 - 31 + 1 = 1, the
    // first.
    int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;                    // 0 = March
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

LocalDate Clock::ToLocal(int64_t unixSeconds) const {
    int64_t local = unixSeconds + UtcOffsetSeconds(unixSeconds);
    int64_t days = FloorDiv(local, kSecondsPerDay);
    int64_t secondOfDay = local - days * kSecondsPerDay;

    LocalDate d;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(secondOfDay / 3'600);
    d.minute = static_cast<int>(secondOfDay / 60 % 60);
    d.second = static_cast<int>(secondOfDay % 60);
    int64_t weekday = (days + 4) % 7;  // 1970-01-01 was a Thursday
    // Days before the epoch can leave a negative remainder: day -5 gives -1, which becomes 6, a
    // Saturday.
    d.dayOfWeek = static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
    return d;
}

int64_t Clock::LocalMidnight(int64_t unixSeconds) const {
    int64_t offset = UtcOffsetSeconds(unixSeconds);
    int64_t localMidnight = FloorDiv(unixSeconds + offset, kSecondsPerDay) * kSecondsPerDay;
    // With an offset of +2 h now and +1 h at midnight, this lands on 23:00 of the day before, and
    // the correction below moves it one hour later.
    int64_t guess = localMidnight - offset;
    // A daylight-saving change between midnight and now means midnight had another offset.
    int64_t offsetThen = UtcOffsetSeconds(guess);
    if (offsetThen != offset) {
        int64_t corrected = localMidnight - offsetThen;
        // The corrected value must have the very offset it was computed with and must not lie
        // after the given time; otherwise the first guess stands.
        if (corrected <= unixSeconds && UtcOffsetSeconds(corrected) == offsetThen) return corrected;
    }
    return guess;
}

int64_t SystemClock::UnixSeconds() const {
    return static_cast<int64_t>(std::time(nullptr));
}

int64_t SystemClock::UtcOffsetSeconds(int64_t unixSeconds) const {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // A time the C library cannot convert is treated as UTC.
    if (localtime_r(&t, &tm) == nullptr) return 0;
    return static_cast<int64_t>(tm.tm_gmtoff);
}

}  // namespace engine
