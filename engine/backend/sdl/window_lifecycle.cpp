/*
 * Reports a suspend when the window is minimised and a resume when it returns; one flag makes
 * repeats, or maximising a window that was not minimised, yield nothing.
 */
#include "engine/backend/sdl/window_lifecycle.h"

namespace engine {

std::optional<SystemEvent> WindowLifecycle::onWindowEvent(Uint8 windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (minimised_) return std::nullopt;
        minimised_ = true;
        return SystemEvent::Suspend;
    // A minimised window that was maximised comes back maximised.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!minimised_) return std::nullopt;
        minimised_ = false;
        return SystemEvent::Resume;
    default:
        return std::nullopt;
    }
}

} // namespace engine
