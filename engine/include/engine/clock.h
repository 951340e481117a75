#pragma once
// Wall-clock time: Unix seconds and the local calendar date. Tests replace the clock.
#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1970, month = 1, day = 1;  // month 1–12, day 1–31
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t UnixSeconds() const = 0;
    // Offset of local time from UTC in seconds at the given instant.
    virtual int64_t UtcOffsetSeconds(int64_t unixSeconds) const = 0;
    LocalDate LocalNow() const { return ToLocal(UnixSeconds()); }
    LocalDate ToLocal(int64_t unixSeconds) const;
    // Unix seconds of local midnight at the start of the day containing unixSeconds.
    int64_t LocalMidnight(int64_t unixSeconds) const;
};

class SystemClock final : public Clock {
public:
    int64_t UnixSeconds() const override;
    int64_t UtcOffsetSeconds(int64_t unixSeconds) const override;
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t unixSeconds = 1'767'225'600, int64_t utcOffsetSeconds = 0)
        : now(unixSeconds), offset(utcOffsetSeconds) {}
    int64_t UnixSeconds() const override { return now; }
    int64_t UtcOffsetSeconds(int64_t) const override { return offset; }
    void Set(int64_t unixSeconds) { now = unixSeconds; }
    void Advance(int64_t seconds) { now += seconds; }
    void SetUtcOffset(int64_t seconds) { offset = seconds; }

private:
    int64_t now;
    int64_t offset;
};

}  // namespace engine
