#include "app/back_key.h"

#include "app/globals.h"
#include "engine/platform/guard.h"

namespace {
std::function<void()> backAction;
std::function<void()> layerAction;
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

void setLayerBackAction(std::function<void()> action) {
    layerAction = std::move(action);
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
    auto action = layerAction ? layerAction : backAction;
    engine::guarded("back action", action);
    return true;
}

void resetBackKey() {
    backAction = nullptr;
    layerAction = nullptr;
    backDown = false;
}
