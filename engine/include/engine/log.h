#pragma once
// The platform log. Every line goes to the active sinks (stderr, a file, a test's capture).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Lines below this level are not written to stderr (sinks still see all lines).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);
};

// Collects every line written while it lives; tests read them back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { lines.clear(); }
    std::string Text() const;  // all lines, one per line, for failure messages

private:
    std::vector<LogLine> lines;
    int handle;
};

// Replaces "{0}", "{1}" … in a format string, in the style of the game's log lines.
std::string Format(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace engine

namespace engine {
std::string ToText(const std::string& v);
std::string ToText(std::string_view v);
std::string ToText(const char* v);
std::string ToText(bool v);  // "True"/"False", as the game's lines print them
std::string ToText(int v);
std::string ToText(long v);
std::string ToText(long long v);
std::string ToText(unsigned v);
std::string ToText(unsigned long v);
std::string ToText(float v);
std::string ToText(double v);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return Format(pattern, std::vector<std::string>{ToText(args)...});
}
}  // namespace engine
