#pragma once
// The single-line input field of the forms.

#include "engine/ui/text_field.h"

#include <memory>
#include <string>

// A field of the given size centred at (x, y) in `parent` (none: above the screens), masked when
// `secure`, showing `placeholder` while empty. Return hands the keyboard to `next`, or closes it
// when there is none.
std::shared_ptr<engine::ui::TextField>
createInputBox(double width, double height, double x, double y, bool secure, engine::Group* parent,
               const std::shared_ptr<engine::ui::TextField>& next = nullptr,
               const std::string& placeholder = {});
