#include "app/input_box.h"

#include "engine/runtime.h"

std::shared_ptr<engine::ui::TextField>
createInputBox(double width, double height, double x, double y, bool secure, engine::Group* parent,
               const std::shared_ptr<engine::ui::TextField>& next, const std::string& placeholder) {
    engine::ui::TextFieldOptions options;
    options.width = width;
    options.height = height;
    options.isSecure = secure;
    options.placeholder = placeholder;
    engine::Group& into = parent ? *parent : *engine::runtime().stage().top();
    auto field = into.add<engine::ui::TextField>(options);
    field->x = x;
    field->y = y;
    field->nextField = next;
    return field;
}
