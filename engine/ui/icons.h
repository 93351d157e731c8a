#pragma once
// The toolkit's icons, drawn from bars so they stay sharp at any scale: 15 is a check mark ("yes"),
// 16 a cross ("no").

#include "engine/display/display.h"

namespace engine::ui {

constexpr int ICON_CHECK = 15;
constexpr int ICON_CROSS = 16;

// The icon centred on its position, `size` wide and high; an unknown number gives an empty group.
std::shared_ptr<Group> makeIcon(int number, double size);

} // namespace engine::ui
