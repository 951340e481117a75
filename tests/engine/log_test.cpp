/*
 * Checks how log text is built and who receives each line. Format fills numbered placeholders from
 * arguments that have been turned into text by ToText, so the tables for the two belong together.
 * A finished line goes to the console, which a level and a switch can filter, and to the sinks,
 * which get it regardless; LogCapture is a sink that lasts as long as its object. Sinks and
 * console settings are shared by the whole process, so a test that changes them must put them
 * back, all the more because its sinks hold references to its local variables.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using engine::Format;
using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using engine::ToText;

namespace {

// The arguments are already text here, so these cases exercise the placeholder rules without any
// number conversion.
struct FormatCase {
    const char* pattern;
    std::vector<std::string> args;
    const char* expected;
};

TEST(Format, ReplacesPlaceholders) {
    // In the item formats, D pads a whole number with zeros and leaves the sign out of the count:
    // "-7" with D3 gives "-007". Text that is no number, such as "ab", passes unchanged. A width
    // of 4 pads on the left, and -4 pads on the right.
    const FormatCase cases[] = {
        {"Prefabs/{0}/{1}", {"SoundManager", "SoundManager"}, "Prefabs/SoundManager/SoundManager"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}{0}", {"x"}, "xxx"},
        {"no placeholders", {"unused"}, "no placeholders"},
        {"", {}, ""},
        {"{0}", {""}, ""},
        // An index that has no argument is left for the reader to see.
        {"[{0}] {2}", {"a", "b"}, "[a] {2}"},
        {"{0}", {}, "{0}"},
        // Escaped braces and malformed items.
        {"{{0}} = {0}", {"7"}, "{0} = 7"},
        {"}} {{", {}, "} {"},
        {"open {0", {"x"}, "open {0"},
        {"{x} {-1} {}", {"a"}, "{x} {-1} {}"},
        {"{ 0}", {"a"}, "{ 0}"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        // Item formats the game's texts use.
        {"+1 {0}: {1:D2}:{2:D2}:{3:D2}", {"in", "1", "5", "30"}, "+1 in: 01:05:30"},
        {"{0:D3}", {"-7"}, "-007"},
        {"{0:D2}", {"123"}, "123"},
        {"{0:D2}", {"ab"}, "ab"},
        {"{0} {1:0}", {"IQ", "42"}, "IQ 42"},
        {"[{0,4}] [{0,-4}]", {"ab"}, "[  ab] [ab  ]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.pattern, c.args), c.expected) << "pattern: " << c.pattern;
    }
}

TEST(Format, ConvertsArgumentsThroughToText) {
    EXPECT_EQ(Format("[SingletonMono][{0}] Initialized. KeepAlive={1}", "SoundManager", true),
              "[SingletonMono][SoundManager] Initialized. KeepAlive=True");
    EXPECT_EQ(Format("{0}_{1}", "pet", 3), "pet_3");
    // A floating value without a fraction loses its point, so 3.0 reads "3".
    EXPECT_EQ(Format("{0} {1} {2}", 0.75f, 3.0, -2L), "0.75 3 -2");
    EXPECT_EQ(Format("{0}/{1}", std::string("a"), std::string_view("b")), "a/b");
}

TEST(ToText, Numbers) {
    struct FloatCase {
        float value;
        const char* expected;
    };
    // The size of a number alone does not pick the form: 1e7f becomes "1E+07", yet the larger
    // 12345678 is written out, since it needs all eight digits. On the small side, 0.0001 stays
    // plain and 0.00001 takes an exponent, which has at least two digits.
    const FloatCase floats[] = {
        {0.75f, "0.75"},
        {3.0f, "3"},
        {-3.0f, "-3"},
        {0.1f, "0.1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.5f, "1.5"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {12345678.0f, "12345678"},
        {1.5e20f, "1.5E+20"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.0f / 3.0f, "0.33333334"},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(ToText(c.value), c.expected) << "float " << c.value;
    }

    struct DoubleCase {
        double value;
        const char* expected;
    };
    // Doubles stay plain for longer than floats: 1e14 is written out and 1e15 takes an exponent.
    // The sum 0.1 + 0.2 needs all 17 digits to read back as the same value.
    const DoubleCase doubles[] = {
        {0.75, "0.75"},  {3.0, "3"},
        {0.1, "0.1"},    {1e14, "100000000000000"},
        {1e15, "1E+15"}, {0.1 + 0.2, "0.30000000000000004"},
        {1e-5, "1E-05"}, {-2.5e-300, "-2.5E-300"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(ToText(c.value), c.expected) << "double " << c.value;
    }

    EXPECT_EQ(ToText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(ToText(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(ToText(-std::numeric_limits<float>::infinity()), "-Infinity");

    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(ToText(std::numeric_limits<unsigned long>::max()), "18446744073709551615");
    // A null C string becomes empty text and is not read.
    EXPECT_EQ(ToText(static_cast<const char*>(nullptr)), "");
}

TEST(ToText, FloatsReadBackExactly) {
    // 16777217 is one past 2^24 and has no float of its own, so v is already 16777216. The round
    // trip is judged against that stored value.
    for (float v : {0.1f, 1.0f / 3.0f, 1e-30f, 16777217.0f, 123.456f, 9.99999e7f}) {
        EXPECT_EQ(std::stof(ToText(v)), v) << ToText(v);
    }
}

TEST(LogCapture, SeesLinesOnlyWhileAlive) {
    Log::Info("before any capture");
    // Held by pointer so that it can be destroyed halfway through the test, while the inner
    // capture lives on.
    auto capture = std::make_unique<LogCapture>();
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken thing");
    EXPECT_EQ(capture->Lines().size(), 3u);
    EXPECT_FALSE(capture->Contains("before any capture"));
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "care"));
    EXPECT_FALSE(capture->Contains(LogLevel::Error, "care"));
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "broken"));
    // Each of the three lines has one lower-case e: hello, careful, broken.
    EXPECT_EQ(capture->Count("e"), 3u);
    // Info lines carry no mark, and each line ends with a line break, the last one included.
    EXPECT_EQ(capture->Text(), "hello\n[W] careful\n[E] broken thing\n");

    LogCapture inner;
    Log::Info("both see this");
    EXPECT_EQ(capture->Count("both see this"), 1u);
    EXPECT_EQ(inner.Lines().size(), 1u);
    capture->Clear();
    EXPECT_TRUE(capture->Lines().empty());

    capture.reset();
    Log::Info("only inner");  // a destroyed capture must not be written to
    EXPECT_TRUE(inner.Contains("only inner"));
}

TEST(LogSinks, SinksMayChangeTheListWhileALineIsWritten) {
    int removedCalls = 0;
    int addedCalls = 0;
    int selfCalls = 0;
    int laterHandle = 0;
    int addedHandle = 0;
    std::unique_ptr<LogCapture> capture;

    int selfHandle = 0;
    // The handle is captured by reference because it is known only once AddSink returns; the
    // lambda reads it later, when a line arrives. After removing itself the lambda goes on using
    // its captures, so the log must keep the function alive until the call is over.
    selfHandle = Log::AddSink([&](const engine::LogLine&) {
        ++selfCalls;
        Log::RemoveSink(selfHandle);   // removing itself mid-call
        Log::RemoveSink(laterHandle);  // and a sink that has not run yet for this line
        capture.reset();               // and an object whose sink is later in the list
        addedHandle = Log::AddSink([&](const engine::LogLine&) { ++addedCalls; });
    });
    laterHandle = Log::AddSink([&](const engine::LogLine&) { ++removedCalls; });
    capture = std::make_unique<LogCapture>();  // its sink runs after the one that destroys it

    Log::Info("first");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(addedCalls, 0);  // a sink added during a line starts with the next one
    EXPECT_EQ(capture, nullptr);

    Log::Info("second");
    // The first sink removed itself during the first line, so this line reaches only the sink it
    // had added.
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 1);
    Log::RemoveSink(addedHandle);
    Log::RemoveSink(addedHandle);  // twice is harmless
    // A number that no sink was given is ignored as well.
    Log::RemoveSink(-5);
    Log::Info("third");
    EXPECT_EQ(addedCalls, 1);
}

TEST(LogSinks, ASinkThatLogsDoesNotRecurseForever) {
    int calls = 0;
    // Every echo is a new line that comes back to this same sink, so only a limit inside the log
    // ends the chain. The test asks for at least one echo and fewer than 100 calls, not for an
    // exact depth.
    int h = Log::AddSink([&](const engine::LogLine& line) {
        ++calls;
        Log::Info("echo " + line.text);
    });
    // Keeps the echoes out of the test output; the switch does not affect sinks.
    Log::SetConsoleEnabled(false);
    Log::Info("start");
    Log::SetConsoleEnabled(true);
    Log::RemoveSink(h);
    EXPECT_GT(calls, 1);
    EXPECT_LT(calls, 100);
}

TEST(LogConsole, LevelAndSwitchFilterOnlyTheConsole) {
    LogCapture capture;
    Log::SetConsoleLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log::Info("quiet info");
    Log::Warning("loud warning");
    Log::Error("loud error");
    Log::SetConsoleEnabled(false);
    Log::Error("silenced error");
    Log::SetConsoleEnabled(true);
    // Ends the redirection of stderr, so it has to come after the last line whose console output
    // is being judged.
    std::string err = testing::internal::GetCapturedStderr();
    Log::SetConsoleLevel(LogLevel::Error);  // what the test main sets

    EXPECT_EQ(err, "[W] loud warning\n[E] loud error\n");
    EXPECT_EQ(capture.Lines().size(), 4u);  // sinks see every line
}

}  // namespace
