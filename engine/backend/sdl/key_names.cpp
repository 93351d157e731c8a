#include "engine/backend/sdl/key_names.h"

namespace engine {

std::string keyName(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return "back";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "enter";
    case SDLK_BACKSPACE:
        return "deleteBack";
    case SDLK_DELETE:
        return "deleteForward";
    case SDLK_TAB:
        return "tab";
    case SDLK_SPACE:
        return "space";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_HOME:
        return "home";
    case SDLK_END:
        return "end";
    case SDLK_VOLUMEUP:
        return "volumeUp";
    case SDLK_VOLUMEDOWN:
        return "volumeDown";
    case SDLK_F10:
        return "f10";
    case SDLK_F11:
        return "f11";
    case SDLK_MENU:
        return "menu";
    default:
        break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>(key));
    return {};
}

std::optional<KeyEvent> keyEventFrom(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return std::nullopt;
    std::string name = keyName(event.key.keysym.sym);
    if (name.empty()) return std::nullopt;
    return KeyEvent{name, event.type == SDL_KEYDOWN ? KeyEvent::Phase::Down : KeyEvent::Phase::Up,
                    (event.key.keysym.mod & KMOD_SHIFT) != 0,
                    (event.key.keysym.mod & KMOD_CTRL) != 0};
}

} // namespace engine
