/*
 * Writes log lines to stderr and to registered sinks, and supplies the text formatting for them.
 * The level and the on/off switch filter the console alone; sinks are given lines of every level.
 * A mutex guards the sink list, and LogCapture is a sink that stores lines so they can be searched
 * later. Format puts ready-made strings into a pattern, and the ToText overloads produce such
 * strings from values.
 */
#include "engine/log.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct SinkEntry {
    int handle;
    Log::Sink sink;
    // Atomic because Write reads it without the lock, from snapshots that can still hold the entry
    // after it has left the list.
    std::atomic<bool> removed{false};
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<SinkEntry>> sinks;
    // Handles count up from 1 and are not reused, so a stale handle cannot remove someone else's
    // sink.
    int nextHandle = 1;
    std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> consoleEnabled{true};
};

LogState& State() {
    // Never destroyed: objects torn down at exit may still write a line.
    static LogState* state = new LogState();
    return *state;
}

// A sink that logs would otherwise recurse without end.
thread_local int writeDepth = 0;
// Four nested writes on one thread reach the sinks; a fifth may still print to the console but
// stops there.
constexpr int kMaxWriteDepth = 4;

const char* ConsolePrefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[W] ";
        case LogLevel::Error:
            return "[E] ";
        default:
            return "";
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.consoleEnabled.load() && static_cast<int>(level) >= s.consoleLevel.load()) {
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", ConsolePrefix(level), static_cast<int>(text.size()), text.data());
    }
    if (writeDepth >= kMaxWriteDepth) return;

    // Sinks run on a snapshot taken outside the lock, so a sink may add or remove sinks
    // (a capture going out of scope) without invalidating the loop or deadlocking.
    std::vector<std::shared_ptr<SinkEntry>> snapshot;
    {
        std::lock_guard lock(s.mutex);
        // Copying the shared pointers keeps each entry and its callable alive, even when a sink
        // removes itself while it runs.
        snapshot = s.sinks;
    }
    if (snapshot.empty()) return;
    LogLine line{level, std::string(text)};
    ++writeDepth;
    for (const auto& entry : snapshot) {
        // A sink removed earlier in this same line may belong to an object that no longer exists.
        if (!entry->removed.load() && entry->sink) entry->sink(line);
    }
    --writeDepth;
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel.store(static_cast<int>(level));
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled.store(enabled);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    auto entry = std::make_shared<SinkEntry>();
    entry->sink = std::move(sink);
    std::lock_guard lock(s.mutex);
    entry->handle = s.nextHandle++;
    s.sinks.push_back(entry);
    return entry->handle;
}

// Marks the entry before taking it out of the list, so that a Write already walking a snapshot
// skips it. An unknown handle has no effect.
void Log::RemoveSink(int handle) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if ((*it)->handle == handle) {
            (*it)->removed.store(true);
            s.sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, so the capture must not move before its destructor
    // removes the sink.
    handle = Log::AddSink([this](const LogLine& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(handle);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines) {
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Counts lines, not occurrences: a line that holds the fragment twice adds one. An empty fragment
// matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& l : lines) {
        if (l.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

std::string LogCapture::Text() const {
    std::string out;
    for (const auto& l : lines) {
        out += ConsolePrefix(l.level);
        out += l.text;
        out += '\n';
    }
    return out;
}

namespace {

bool IsInteger(std::string_view s) {
    // A lone "-" and an empty string both end up with i at the size and are refused.
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

// Applies the parts of a composite-format item the game's lines use: an alignment
// (",5" right, ",-5" left) and "D<n>" zero padding of integers. Other specifiers keep the text.
std::string ApplyItemFormat(std::string value, std::string_view align, std::string_view formatText) {
    // Zero padding comes before alignment, and the sign is not part of its width: "-5" with D3
    // becomes "-005", and an alignment of 6 then puts two spaces in front.
    if (formatText.size() >= 2 && (formatText[0] == 'D' || formatText[0] == 'd') && IsInteger(value)) {
        int width = 0;
        auto [p, ec] = std::from_chars(formatText.data() + 1, formatText.data() + formatText.size(), width);
        // The whole specifier must be a number; something like "D2x" leaves the value unpadded.
        if (ec == std::errc() && p == formatText.data() + formatText.size()) {
            bool negative = value[0] == '-';
            std::string digits = negative ? value.substr(1) : value;
            if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
            value = negative ? "-" + digits : digits;
        }
    }
    if (!align.empty()) {
        int width = 0;
        const char* b = align.data();
        const char* e = align.data() + align.size();
        // Reading the first character relies on the test above that align is not empty.
        bool left = *b == '-';
        auto [p, ec] = std::from_chars(left ? b + 1 : b, e, width);
        // The width is a minimum counted in bytes; longer text is not cut, and a malformed
        // alignment is ignored.
        if (ec == std::errc() && p == e && static_cast<int>(value.size()) < width) {
            size_t pad = width - value.size();
            if (left) {
                value.append(pad, ' ');
            } else {
                value.insert(0, pad, ' ');
            }
        }
    }
    return value;
}

}  // namespace

std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Doubled braces are handled before items, so "{{0}}" comes out as "{0}" and takes no
        // argument.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view item = pattern.substr(i + 1, close - i - 1);
                std::string_view formatText;
                // The colon is split off first, so a comma in the format text is not mistaken for
                // an alignment. "{0,5:D3}" splits into index 0, alignment 5 and format D3, and an
                // argument of "7" gives "  007".
                if (size_t colon = item.find(':'); colon != std::string_view::npos) {
                    formatText = item.substr(colon + 1);
                    item = item.substr(0, colon);
                }
                std::string_view align;
                if (size_t comma = item.find(','); comma != std::string_view::npos) {
                    align = item.substr(comma + 1);
                    item = item.substr(0, comma);
                }
                size_t index = 0;
                auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
                // The index must fill the item completely, so "{name}" and "{ 0}" are not items.
                if (!item.empty() && ec == std::errc() && p == item.data() + item.size() &&
                    index < args.size()) {
                    out += ApplyItemFormat(args[index], align, formatText);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Anything that is not a usable item (an index out of range, a stray brace) stays as written.
        out += c;
        // Moves on by one character only, so the text after a refused brace is still scanned for
        // items and doubled braces.
        ++i;
    }
    return out;
}

std::string ToText(const std::string& v) {
    return v;
}
std::string ToText(std::string_view v) {
    return std::string(v);
}
std::string ToText(const char* v) {
    // Building a std::string from a null pointer is undefined, so null gives empty text.
    return v ? std::string(v) : std::string();
}
std::string ToText(bool v) {
    return v ? "True" : "False";
}
std::string ToText(int v) {
    return std::to_string(v);
}
std::string ToText(long v) {
    return std::to_string(v);
}
std::string ToText(long long v) {
    return std::to_string(v);
}
std::string ToText(unsigned v) {
    return std::to_string(v);
}
std::string ToText(unsigned long v) {
    return std::to_string(v);
}

namespace {

// The game's numbers print like its original runtime's general format: the shortest digits
// that read back to the same value, plain notation unless the decimal exponent is outside
// [-5, precision), then "1.5E+20" with at least two exponent digits.
template <class T>
std::string ShortestText(T v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";

    char buf[64];
    // With no precision given, to_chars finds the shortest digits for the type T itself, which is
    // why a float is not widened first: 0.1f gives "0.1", while as a double it would show the
    // digits of its rounding error.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, res.ptr - buf);  // e.g. "-1.2345e+02"
    size_t ePos = sci.find('e');
    std::string_view mantissa = sci.substr(0, ePos);
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // from_chars does not accept a leading plus sign.
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative) mantissa.remove_prefix(1);
    std::string digits;
    for (char ch : mantissa) {
        // Dropping the point leaves bare digits: "-1.2345e+02" gives "12345" with exponent 2,
        // hence scale 3, and the last branch below puts it together as "-123.45".
        if (ch != '.') digits += ch;
    }
    if (digits == "0") return negative ? "-0" : "0";

    std::string out = negative ? "-" : "";
    int scale = exponent + 1;  // digits are 0.d1d2… × 10^scale
    // The shortest form can need more digits than precision, and plain notation then stretches to
    // show all of them.
    int maxDigits = std::max(static_cast<int>(digits.size()), precision);
    // For a float, 1000000 has scale 7 and stays plain, while 10000000 has scale 8 and becomes
    // "1E+07". At the small end 0.0001 has scale -3 and stays plain, and 0.00001 with scale -4
    // becomes "1E-05".
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int a = exponent < 0 ? -exponent : exponent;
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (scale <= 0) {
        // 0.00123 has the digits "123" and scale -2, so two zeros go between the point and the
        // digits.
        out += "0.";
        out.append(-scale, '0');
        out += digits;
    } else if (scale >= static_cast<int>(digits.size())) {
        // 1500 has the digits "15" and scale 4, so two zeros are added to reach the units place.
        out += digits;
        out.append(scale - digits.size(), '0');
    } else {
        out.append(digits, 0, scale);
        out += '.';
        out.append(digits, scale);
    }
    return out;
}

}  // namespace

std::string ToText(float v) {
    // The precision rounds nothing; it only sets where plain notation ends. Ten million is "1E+07"
    // as a float but "10000000" as a double.
    return ShortestText(v, 7);
}
std::string ToText(double v) {
    return ShortestText(v, 15);
}

}  // namespace engine
