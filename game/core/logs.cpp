/*
 * Hands each message unchanged to the engine log at the matching level, with no switch to silence
 * it.
 */
#include "core/logs.h"

void Logs::Log(std::string_view message, const engine::Object*) {
    engine::Log::Info(message);
}
void Logs::LogWarning(std::string_view message, const engine::Object*) {
    engine::Log::Warning(message);
}
void Logs::LogError(std::string_view message, const engine::Object*) {
    engine::Log::Error(message);
}
