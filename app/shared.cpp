/*
 * Small helpers that screens share. The clock tick keeps both its start delay and its repeat in
 * one global stash, so one cancel stops it at either stage. Display trees are taken down from the
 * leaves up, under a bound counted per call. Analytics events depend on Global.isNetAvailable, the
 * flag that the probe in app/sound.cpp sets.
 */
#include "app/shared.h"

#include "engine/fx/bitmap_text.h"

#include "app/analytics.h"
#include "app/globals.h"
#include "app/sound.h"

#include <filesystem>
#include <fstream>

engine::Stash globalClockStash;

void clockSound(engine::Millis delay) {
    globalClockStash.keep(engine::performWithDelay(delay, [] {
        playSound(Sound.sndClock);
        globalClockStash.keep(engine::performWithDelay(
            1000, [] { playSound(Sound.sndClock); }, 0));
    }));
}

void removeGlobalClockTimer() {
    globalClockStash.cancelAll();
}

void clearLocalTransitionsStash(engine::Stash& list) {
    list.cancelAll();
}

namespace {

// `removed` counts this call's removals; every branch removes `object`, so the walk ends.
void deleteTree(const engine::DisplayRef& object, int& removed) {
    if (removed < DELETE_WALK_BOUND && object->kind() == engine::DisplayObject::Kind::Group) {
        auto& group = static_cast<engine::Group&>(*object);
        // Takes child 0 each time, since its removal moves the next child into that place. A group
        // with 600 plain children loses 500 here, then goes itself with the other 100 still
        // inside.
        while (group.numChildren() > 0 && removed < DELETE_WALK_BOUND)
            deleteTree(group.child(0), removed);
    }
    object->removeSelf();
    ++removed;
}

} // namespace

void deleteObject(const engine::DisplayRef& object) {
    if (!object) return;
    // A bitmap text is deleted through the text renderer, which also stops its effects.
    if (auto text = std::dynamic_pointer_cast<engine::fx::BitmapText>(object)) {
        text->deleteText();
        return;
    }
    int removed = 0;
    engine::DisplayRef keep = object; // the parent's reference goes with the first removal
    deleteTree(keep, removed);
}

void logEvent(const std::string& name) {
    if (Global.isNetAvailable && analyticsPresent()) sendAnalyticsEvent(name);
}

bool fileExists(const std::string& name, engine::Folder folder) {
    auto path = engine::pathFor(name, folder);
    std::error_code ec;
    // Tested before opening because a directory can open as a stream on some platforms; with `ec`,
    // a failing lookup gives false and does not throw.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

bool getBoolFromInt(double n) {
    return n != 0;
}

int getIntFromBool(std::optional<bool> b) {
    return b.has_value() && !*b ? 0 : 1;
}
