#pragma once
// SDL's key codes as the engine's keys.
#include <SDL.h>

#include "engine/key.h"

namespace engine::sdl {

// Key::None for keys the game does not ask about. Letters follow the keyboard's layout.
Key KeyFromSdl(SDL_Keycode code);

}  // namespace engine::sdl
