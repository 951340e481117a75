#pragma once
// The game's log: every line goes straight to the platform log.
#include <string_view>

#include "engine/log.h"

namespace engine {
class Object;
}

class Logs {
public:
    // The context names the object a line is about; the platform log has no use for it yet.
    static void Log(std::string_view message, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
    static void LogError(std::string_view message, const engine::Object* context = nullptr);

    template <class... A>
    static void LogFormat(std::string_view pattern, const A&... args) {
        Log(engine::Format(pattern, args...));
    }
    template <class... A>
    static void LogWarningFormat(std::string_view pattern, const A&... args) {
        LogWarning(engine::Format(pattern, args...));
    }
    template <class... A>
    static void LogErrorFormat(std::string_view pattern, const A&... args) {
        LogError(engine::Format(pattern, args...));
    }
};
