/*
 * Filters, colours and forwards diagnostic lines. The public overloads pick a level and hand over
 * to Write, which checks the switches, lets Colored add markup and passes the result to the engine
 * log. Settings are looked up again for each line, so a switch flipped during a run affects the
 * very next one.
 */
#include "core/morvo_logs.h"

#include "core/game_state.h"

namespace Morvo {

LogSettings& Logs::Settings() {
    return GameState::Get<LogSettings>();
}

const char* Logs::ColorName(LogColor color) {
    switch (color) {
        case LogColor::Yellow:
            return "Yellow";
        case LogColor::Red:
            return "Red";
        case LogColor::Green:
            return "Green";
        case LogColor::Blue:
            return "Blue";
        case LogColor::Magenta:
            return "Magenta";
        case LogColor::None:
            break;
    }
    return "";
}

std::string Logs::Colored(std::string_view message, LogColor color) {
    // None has to leave here: ColorName returns an empty name for it, which would produce a colour
    // tag without a colour.
    if (color == LogColor::None || !Settings().InEditor) return std::string(message);
    std::string out = "<color=";
    out += ColorName(color);
    out += '>';
    out += message;
    out += "</color>";
    return out;
}

void Logs::Write(engine::LogLevel level, std::string_view message, LogColor color, bool force) {
    // Either one is enough: with LogEnable off, a singleton passing CoreLogEnable as force still
    // gets its line written.
    if (!Settings().LogEnable && !force) return;
    engine::Log::Write(level, Colored(message, color));
}

void Logs::Log(std::string_view message, bool force) {
    Write(engine::LogLevel::Info, message, LogColor::None, force);
}
void Logs::Log(std::string_view message, LogColor color, bool force) {
    Write(engine::LogLevel::Info, message, color, force);
}
void Logs::LogWarning(std::string_view message, bool force) {
    Write(engine::LogLevel::Warning, message, LogColor::None, force);
}
void Logs::LogWarning(std::string_view message, LogColor color, bool force) {
    Write(engine::LogLevel::Warning, message, color, force);
}
void Logs::LogError(std::string_view message, bool force) {
    Write(engine::LogLevel::Error, message, LogColor::None, force);
}
void Logs::LogError(std::string_view message, LogColor color, bool force) {
    Write(engine::LogLevel::Error, message, color, force);
}

}  // namespace Morvo
