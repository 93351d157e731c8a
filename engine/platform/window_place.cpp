#include "engine/platform/window_place.h"

#include <algorithm>

namespace engine {
namespace {

long long overlap(const WindowPlace& place, const DisplayArea& display) {
    long long w =
        std::min(place.x + place.width, display.x + display.width) - std::max(place.x, display.x);
    long long h =
        std::min(place.y + place.height, display.y + display.height) - std::max(place.y, display.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// `start` moved so that [start, start + length) lies within [from, from + room).
int within(int start, int length, int from, int room) {
    return std::clamp(start, from, from + std::max(room - length, 0));
}

} // namespace

WindowPlace placeOnDisplays(WindowPlace kept, const std::vector<DisplayArea>& displays,
                            MinimumSize minimum) {
    if (displays.empty()) return kept;
    const DisplayArea* home = nullptr;
    long long best = 0;
    for (const DisplayArea& display : displays) {
        long long shared = overlap(kept, display);
        if (shared > best) best = shared, home = &display;
    }
    bool offEveryDisplay = home == nullptr;
    if (offEveryDisplay) home = &displays.front();
    kept.width = std::min(std::max(kept.width, minimum.width), home->width);
    kept.height = std::min(std::max(kept.height, minimum.height), home->height);
    if (offEveryDisplay) {
        kept.x = home->x + (home->width - kept.width) / 2;
        kept.y = home->y + (home->height - kept.height) / 2;
    } else {
        kept.x = within(kept.x, kept.width, home->x, home->width);
        kept.y = within(kept.y, kept.height, home->y, home->height);
    }
    return kept;
}

} // namespace engine
