#pragma once
// Where a window stands on the desktop, and where a kept place may be restored on the displays
// connected now: a place kept on a display that has since gone must not open the window where
// nobody can see or reach it.

#include <vector>

namespace engine {

// In the desktop's pixels. The size and position are those of the normal window, the one a
// full-screen or maximised window returns to.
struct WindowPlace {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
    bool maximised = false;
    bool operator==(const WindowPlace&) const = default;
};

// The part of one display that windows may use, in the desktop's pixels.
struct DisplayArea {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const DisplayArea&) const = default;
};

// The smallest size a window is given, whatever it asks.
struct MinimumSize {
    int width = 0, height = 0;
};

// `kept` fitted onto `displays` (the first is the primary): on the display it overlaps most, no
// larger than that display and no smaller than `minimum` (unless the display is smaller still),
// and moved in so that all of it shows; a place off every display is centred on the primary.
// Without displays, `kept` as it is.
WindowPlace placeOnDisplays(WindowPlace kept, const std::vector<DisplayArea>& displays,
                            MinimumSize minimum);

} // namespace engine
