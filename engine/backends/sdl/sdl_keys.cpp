/*
 * Turns an SDL keycode into an engine key, trying the contiguous ranges first and then a switch,
 * with keypad digits and Enter folded onto the main keys.
 */
#include "sdl_keys.h"

namespace engine::sdl {

Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return KeyForChar(char('a' + (code - SDLK_a)));
    if (code >= SDLK_0 && code <= SDLK_9) return KeyForChar(char('0' + (code - SDLK_0)));
    // SDL numbers keypad 0 after 9, so it has its own case below. The cast relies on Digit1 to
    // Digit9 being consecutive: keypad 3 becomes Digit1 plus 2.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_KP_0:
            return Key::Digit0;
        default:
            return Key::None;
    }
}

}  // namespace engine::sdl
