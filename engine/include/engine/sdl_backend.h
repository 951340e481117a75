#pragma once
// The windowed backend: an SDL2 window and renderer, SDL2_ttf text, SDL2_mixer sound.
// Only the executable links it; tests and scripted runs use MakeHeadlessBackend.
#include <memory>
#include <string>

#include "engine/platform.h"

namespace engine {

// nullptr, with the reason in *error, when no display can be opened. A missing sound device or
// font is not an error: the backend then plays silently or skips text, saying so once in the log.
std::unique_ptr<Backend> MakeSdlBackend(const WindowOptions& options, std::string* error = nullptr);

}  // namespace engine
