#include "startup/window_keeper.h"

#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/anim/timer.h"
#include "engine/runtime.h"

namespace {

// A dragged window reports every step of its way; only where it stops is stored.
constexpr engine::Millis REST_MS = 500;

engine::Timer restTimer;
std::optional<engine::WindowPlace> resting;

void store(const engine::WindowPlace& place) {
    settings[SETTINGS_WINDOW_X] = place.x;
    settings[SETTINGS_WINDOW_Y] = place.y;
    settings[SETTINGS_WINDOW_WIDTH] = place.width;
    settings[SETTINGS_WINDOW_HEIGHT] = place.height;
    settings[SETTINGS_WINDOW_FULLSCREEN] = place.fullscreen;
    settings[SETTINGS_WINDOW_MAXIMISED] = place.maximised;
    updateSettings();
}

} // namespace

std::optional<engine::WindowPlace> keptWindowPlace() {
    if (settings[SETTINGS_WINDOW_WIDTH] <= 0 || settings[SETTINGS_WINDOW_HEIGHT] <= 0)
        return std::nullopt;
    return engine::WindowPlace{settings[SETTINGS_WINDOW_X],
                               settings[SETTINGS_WINDOW_Y],
                               settings[SETTINGS_WINDOW_WIDTH],
                               settings[SETTINGS_WINDOW_HEIGHT],
                               settings[SETTINGS_WINDOW_FULLSCREEN] != 0,
                               settings[SETTINGS_WINDOW_MAXIMISED] != 0};
}

void restoreWindowPlace() {
    auto kept = keptWindowPlace();
    if (!kept) return;
    auto& runtime = engine::runtime();
    runtime.placeWindow(engine::placeOnDisplays(*kept, runtime.displays(), WINDOW_MINIMUM));
}

void followWindowPlace() {
    restTimer.cancel();
    resting.reset();
    engine::runtime().setWindowPlaceHandler([](const engine::WindowPlace& place) {
        restTimer.cancel();
        resting = place;
        restTimer = engine::performQuietly(REST_MS, storeWindowPlaceNow);
    });
}

void storeWindowPlaceNow() {
    restTimer.cancel();
    if (resting) store(*resting);
    resting.reset();
}

bool fullscreenKeyHandler(const engine::KeyEvent& event) {
    if (event.keyName != "f11") return false;
    if (event.phase == engine::KeyEvent::Phase::Down) {
        auto& runtime = engine::runtime();
        engine::WindowPlace place = runtime.windowPlace();
        place.fullscreen = !place.fullscreen;
        runtime.placeWindow(place);
    }
    return true;
}
