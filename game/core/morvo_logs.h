#pragma once
// The shared library's diagnostic log. Quiet until the boot sequence switches it on; the
// library's own progress lines (singletons, the event dispatcher) have switches of their own.
#include <string>
#include <string_view>

#include "engine/log.h"

namespace Morvo {

enum class LogColor { None, Yellow, Red, Green, Blue, Magenta };

struct LogSettings {
    // Nothing is written while this is off, unless the caller forces the line.
    bool LogEnable = false;
    // Forces the singleton bases' lines ("[Singleton][...] Initialized" and the like).
    bool CoreLogEnable = false;
    // Lets the event dispatcher write its "[EventDispatcher][...]" debug lines.
    bool ObserverLogEnable = false;
    // Coloured lines carry "<color=...>" markup, which only the editor's console renders;
    // elsewhere it would be noise, so it is off unless a tool asks for it.
    bool InEditor = false;
};

class Logs {
public:
    // The switches of the run being played (the boot of each run sets them).
    static LogSettings& Settings();

    static void Log(std::string_view message, bool force = false);
    static void Log(std::string_view message, LogColor color, bool force = false);
    static void LogWarning(std::string_view message, bool force = false);
    static void LogWarning(std::string_view message, LogColor color, bool force = false);
    static void LogError(std::string_view message, bool force = false);
    static void LogError(std::string_view message, LogColor color, bool force = false);

    template <class... A>
    static void LogFormat(std::string_view pattern, const A&... args) {
        if (Settings().LogEnable) Log(engine::Format(pattern, args...));
    }
    template <class... A>
    static void LogWarningFormat(std::string_view pattern, const A&... args) {
        if (Settings().LogEnable) LogWarning(engine::Format(pattern, args...));
    }
    template <class... A>
    static void LogErrorFormat(std::string_view pattern, const A&... args) {
        if (Settings().LogEnable) LogError(engine::Format(pattern, args...));
    }

    // "<color=Green>text</color>" in the editor, the bare text elsewhere.
    static std::string Colored(std::string_view message, LogColor color);
    static const char* ColorName(LogColor color);

private:
    static void Write(engine::LogLevel level, std::string_view message, LogColor color, bool force);
};

}  // namespace Morvo
