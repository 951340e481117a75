#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/random.h"

using engine::Clock;
using engine::LocalDate;
using engine::ManualClock;
using engine::Random;

namespace {

// ---- Clock ----

TEST(Clock, ToLocalTable) {
    struct Case {
        int64_t unixSeconds;
        int64_t offset;
        LocalDate expected;
    };
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 4}},
        {1'767'225'600, 0, {2026, 1, 1, 0, 0, 0, 4}},
        {1'767'225'600, -5 * 3600, {2025, 12, 31, 19, 0, 0, 3}},  // west of UTC: still the old year
        {1'767'225'599, 3600, {2026, 1, 1, 0, 59, 59, 4}},
        {1'767'225'600, -12 * 3600 + 1, {2025, 12, 31, 12, 0, 1, 3}},
        {-1, 0, {1969, 12, 31, 23, 59, 59, 3}},                 // before the epoch rounds down
        {1'709'209'815, 0, {2024, 2, 29, 12, 30, 15, 4}},       // leap day
        {-2'203'891'201, 0, {1900, 2, 28, 23, 59, 59, 3}},      // 1900 has no Feb 29
        {4'107'542'400, 14 * 3600, {2100, 3, 1, 14, 0, 0, 1}},  // nor has 2100
        {-62'135'596'800, 0, {1, 1, 1, 0, 0, 0, 1}},            // proleptic Gregorian far back
    };
    for (const auto& c : cases) {
        ManualClock clock(c.unixSeconds, c.offset);
        LocalDate d = clock.LocalNow();
        const LocalDate& e = c.expected;
        SCOPED_TRACE(testing::Message() << "unix " << c.unixSeconds << " offset " << c.offset);
        EXPECT_EQ(d.year, e.year);
        EXPECT_EQ(d.month, e.month);
        EXPECT_EQ(d.day, e.day);
        EXPECT_EQ(d.hour, e.hour);
        EXPECT_EQ(d.minute, e.minute);
        EXPECT_EQ(d.second, e.second);
        EXPECT_EQ(d.dayOfWeek, e.dayOfWeek);
    }
}

TEST(Clock, LocalMidnightTable) {
    constexpr int64_t jan1 = 1'767'225'600;  // 2026-01-01 00:00 UTC
    constexpr int64_t h = 3600;
    struct Case {
        int64_t unixSeconds;
        int64_t offset;
        int64_t expected;
    };
    const Case cases[] = {
        {jan1, 0, jan1},  // exactly midnight is its own day
        {jan1 - 1, 0, jan1 - 86'400},
        {jan1 + 10 * h, 9 * h, jan1 - 9 * h},   // Tokyo evening: midnight was 15:00 UTC the day before
        {jan1 + 15 * h, 9 * h, jan1 + 15 * h},  // …and the next local day begins there
        {jan1 + 3 * h, -5 * h, jan1 - 19 * h},  // New York, still Dec 31 locally
        {jan1 + 5 * h, -5 * h, jan1 + 5 * h},
        {jan1 + 30 * 60, 5 * h + 30 * 60, jan1 - 5 * h - 30 * 60},  // half-hour zones
        {-1, 0, -86'400},
        {-1, 3600, -3600},  // 00:59:59 local on Jan 1 1970
    };
    for (const auto& c : cases) {
        ManualClock clock(0, c.offset);
        EXPECT_EQ(clock.LocalMidnight(c.unixSeconds), c.expected)
            << "unix " << c.unixSeconds << " offset " << c.offset;
        LocalDate d = clock.ToLocal(clock.LocalMidnight(c.unixSeconds));
        EXPECT_EQ(d.hour * 3600 + d.minute * 60 + d.second, 0);
    }
}

// A zone whose offset moves by an hour at one instant, like a daylight-saving change.
class SwitchingClock final : public Clock {
public:
    SwitchingClock(int64_t switchAt, int64_t before, int64_t after)
        : at(switchAt), before(before), after(after) {}
    int64_t UnixSeconds() const override { return 0; }
    int64_t UtcOffsetSeconds(int64_t t) const override { return t < at ? before : after; }

private:
    int64_t at, before, after;
};

TEST(Clock, LocalMidnightAcrossADaylightSavingChange) {
    constexpr int64_t h = 3600;
    constexpr int64_t mar29 = 1'774'742'400;  // 2026-03-29 00:00 UTC
    constexpr int64_t oct25 = 1'792'886'400;  // 2026-10-25 00:00 UTC
    // Spring: +1 becomes +2 at 01:00 UTC; at noon the day began at 00:00 +1.
    SwitchingClock spring(mar29 + h, h, 2 * h);
    EXPECT_EQ(spring.LocalMidnight(mar29 + 12 * h), mar29 - h);
    // Autumn: +2 becomes +1 at 01:00 UTC; the day began at 00:00 +2.
    SwitchingClock autumn(oct25 + h, 2 * h, h);
    EXPECT_EQ(autumn.LocalMidnight(oct25 + 12 * h), oct25 - 2 * h);
    EXPECT_EQ(autumn.ToLocal(oct25 - 2 * h).hour, 0);
    EXPECT_EQ(autumn.ToLocal(oct25 - 2 * h).day, 25);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (saved) {
            setenv("TZ", saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved;
};

TEST(SystemClock, ReadsTheProcessTimeZone) {
    engine::SystemClock clock;
    int64_t before = std::time(nullptr);
    int64_t now = clock.UnixSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));

    constexpr int64_t jan1 = 1'767'225'600;
    constexpr int64_t jul1 = 1'782'864'000;  // 2026-07-01 00:00 UTC
    {
        ScopedTimeZone tz("UTC0");
        EXPECT_EQ(clock.UtcOffsetSeconds(jan1), 0);
    }
    {
        ScopedTimeZone tz("JST-9");
        EXPECT_EQ(clock.UtcOffsetSeconds(jan1), 9 * 3600);
        EXPECT_EQ(clock.ToLocal(jan1).hour, 9);
    }
    {
        ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(clock.UtcOffsetSeconds(jan1), -5 * 3600);
        EXPECT_EQ(clock.UtcOffsetSeconds(jul1), -4 * 3600);
        // 2026-03-08 is the spring-forward day: 14:00 EDT, but the day began at 00:00 EST.
        constexpr int64_t mar8 = 1'772'928'000;  // 2026-03-08 00:00 UTC
        EXPECT_EQ(clock.LocalMidnight(mar8 + 18 * 3600), mar8 + 5 * 3600);
    }
}

// ---- Random ----

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(1235);
    bool anyDifferent = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        anyDifferent |= x != c.Next();
    }
    EXPECT_TRUE(anyDifferent);

    // Re-seeding restarts the sequence, whatever was drawn in between.
    Random r(77);
    int first[5];
    for (int& v : first) v = r.Range(0, 1000);
    r.Value();
    r.Seed(77);
    for (int v : first) EXPECT_EQ(r.Range(0, 1000), v);
}

TEST(Random, SequenceIsPinned) {
    // Recorded runs replay only if the generator never changes: xoshiro256** seeded by splitmix64.
    Random r(1);
    EXPECT_EQ(r.Next(), 0xb3f2af6d0fc710c5ull);
    EXPECT_EQ(r.Next(), 0x853b559647364ceaull);
    EXPECT_EQ(r.Next(), 0x92f89756082a4514ull);
    Random zero(0);  // a zero seed must still give a working generator
    EXPECT_EQ(zero.Next(), 0x99ec5f36cb75f2b4ull);
    EXPECT_NE(zero.Next(), 0u);
}

TEST(Random, IntRangeEdges) {
    Random r(5);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(r.Range(7, 8), 7);
        int wide = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        int top = r.Range(INT_MAX - 2, INT_MAX);
        EXPECT_TRUE(top == INT_MAX - 2 || top == INT_MAX - 1);
    }

    // Every value of a small range comes up about equally often, and the maximum never does.
    int counts[6] = {};
    constexpr int draws = 60'000;
    for (int i = 0; i < draws; ++i) {
        int v = r.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        ++counts[v + 3];
    }
    for (int n : counts) {
        EXPECT_NEAR(n, draws / 6, draws / 6 / 10);
    }
}

TEST(Random, FloatsStayInTheirRanges) {
    Random r(9);
    float lo = 1.0f, hi = 0.0f, sum = 0;
    constexpr int draws = 20'000;
    for (int i = 0; i < draws; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;

        float f = r.Range(-2.5f, 7.25f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.25f);
        float reversed = r.Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
        float huge = r.Range(-3e38f, 3e38f);
        ASSERT_GE(huge, -3e38f);
        ASSERT_LE(huge, 3e38f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_NEAR(sum / draws, 0.5f, 0.01f);
}

TEST(Random, Chance) {
    Random r(3);
    int hits = 0;
    constexpr int draws = 40'000;
    for (int i = 0; i < draws; ++i) {
        ASSERT_FALSE(r.Chance(0.0f));
        ASSERT_FALSE(r.Chance(-1.0f));
        ASSERT_FALSE(r.Chance(std::numeric_limits<float>::quiet_NaN()));
        ASSERT_TRUE(r.Chance(1.0f));
        ASSERT_TRUE(r.Chance(2.0f));
        hits += r.Chance(0.25f) ? 1 : 0;
    }
    EXPECT_NEAR(hits, draws / 4, draws / 100);
}

}  // namespace
