/*
 * Draws icons as groups of rotated rectangles, with points given in a unit square and scaled to
 * the wanted size.
 */
#include "engine/ui/icons.h"

#include <cmath>
#include <numbers>

namespace engine::ui {
namespace {

// A bar with round-looking ends from (x0, y0) to (x1, y1), in units of the icon's size.
void addBar(Group& icon, double size, double x0, double y0, double x1, double y1, Color color) {
    double dx = (x1 - x0) * size, dy = (y1 - y0) * size, thick = size * 0.17;
    // Each end gains 0.3 of the thickness, so bars that meet at an angle overlap.
    auto bar = icon.add<Rect>(std::hypot(dx, dy) + thick * 0.6, thick);
    // Moves the unit square's middle to the origin: at size 100, a bar centred on (0.24, 0.685)
    // goes to (-26, 18.5).
    bar->x = ((x0 + x1) / 2 - 0.5) * size;
    bar->y = ((y0 + y1) / 2 - 0.5) * size;
    bar->rotation = std::atan2(dy, dx) * 180 / std::numbers::pi;
    bar->fill = color;
}

} // namespace

std::shared_ptr<Group> makeIcon(int number, double size) {
    auto icon = std::make_shared<Group>();
    if (number == ICON_CHECK) {
        const Color green{0.45, 0.93, 0.45, 1};
        addBar(*icon, size, 0.10, 0.55, 0.38, 0.82, green);
        addBar(*icon, size, 0.38, 0.82, 0.90, 0.20, green);
    } else if (number == ICON_CROSS) {
        const Color red{1.0, 0.42, 0.36, 1};
        addBar(*icon, size, 0.16, 0.16, 0.84, 0.84, red);
        addBar(*icon, size, 0.84, 0.16, 0.16, 0.84, red);
    }
    return icon;
}

} // namespace engine::ui
