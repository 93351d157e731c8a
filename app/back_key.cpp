#include "app/back_key.h"

#include "app/globals.h"
#include "engine/platform/guard.h"

namespace {
std::function<void()> backAction;
bool backDown = false;
} // namespace

void androidKeyInit(std::function<void()> action) {
    isCreateScene = true;
    backDown = false;
    backAction = std::move(action);
}

std::function<void()> currentBackAction() {
    return backAction;
}

bool androidKeyHandler(const engine::KeyEvent& event) {
    if (isCreateScene) return true;
    if (event.keyName != "back") return false;
    if (event.phase == engine::KeyEvent::Phase::Down) {
        backDown = true;
        return true;
    }
    if (!backDown) return false;
    backDown = false;
    // The action may replace itself (a new screen registers its own); run the one that was set.
    auto action = backAction;
    engine::guarded("back action", action);
    return true;
}

void resetBackKey() {
    backAction = nullptr;
    backDown = false;
}
