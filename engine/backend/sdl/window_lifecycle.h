#pragma once
// Which changes of the window are application events. A minimised window is suspended, and only
// its return resumes it: a window restored from maximised was never away.

#include "engine/backend/backend.h"

#include <SDL_video.h>

#include <optional>

namespace engine {

class WindowLifecycle {
  public:
    // The suspend or resume that this window event is, if any (an SDL_WINDOWEVENT_* value).
    std::optional<SystemEvent> onWindowEvent(Uint8 windowEvent);

  private:
    bool minimised_ = false;
};

} // namespace engine
