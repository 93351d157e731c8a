/*
 * Builds a modal message box from display objects and puts it in the stage's alert layer. The
 * texts are made and fitted first, because the panel's height is the sum of their heights, the
 * paddings and the button row. Panel, texts and buttons are then added from back to front, all
 * placed around the group's origin, which is the centre of the content area. Pressing a button
 * removes the group and passes the button's number on.
 */
#include "engine/ui/alert.h"

#include "engine/runtime.h"
#include "engine/ui/press.h"
#include "engine/ui/theme.h"

#include <algorithm>

namespace engine::ui {

std::shared_ptr<Group> showAlert(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons,
                                 std::function<void(int)> onButton) {
    const Theme& t = theme();
    const ContentArea& area = runtime().content();
    auto alert = runtime().stage().alerts()->add<Group>();
    alert->x = area.width / 2.0;
    alert->y = area.height / 2.0;

    // Reaches past the content area into the margins on both sides, with one unit to spare at each
    // edge. Its listener returns true for every event, so a touch that misses the buttons ends
    // here.
    auto blocker =
        alert->add<Rect>(area.width + 2 * area.marginX + 2, area.height + 2 * area.marginY + 2);
    blocker->fill = t.dim;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](TouchEvent&) { return true; });

    const double size = t.widgetSize * 1.5, pad = size * 0.8;
    const double width = std::min(area.width * 0.56, size * 26);
    auto titleText = std::make_shared<Text>(title, boldFontOrRegular(), size * 1.15);
    fitText(*titleText, width - 2 * pad);
    titleText->color = {1, 1, 1, 1};
    auto messageText = std::make_shared<Text>(message, t.font, size);
    fitText(*messageText, width - 2 * pad);
    messageText->color = {0.86, 0.88, 0.90, 1};
    const double buttonHeight = size * 2.2;
    const double height =
        pad + titleText->height + pad * 0.5 + messageText->height + pad + buttonHeight;

    auto face = alert->add<Rect>(width, height);
    face->fill = {0.16, 0.17, 0.19, 0.98};
    face->stroke = {0.42, 0.44, 0.48, 1};
    face->strokeWidth = 1.5;
    // The panel is centred on the origin, so its top is at -height / 2. Texts are placed by their
    // middle, hence the half heights below.
    double y = -height / 2 + pad;
    titleText->y = y + titleText->height / 2;
    alert->insert(titleText);
    y += titleText->height + pad * 0.5;
    messageText->y = y + messageText->height / 2;
    alert->insert(messageText);
    const double rowTop = height / 2 - buttonHeight;
    auto rule = alert->add<Rect>(width, 1);
    rule->y = rowTop;
    rule->fill = {0.42, 0.44, 0.48, 1};

    // At least 1, so an empty list does not divide by zero. With a width of 520 and two buttons, a
    // slot is 260 and the button centres lie at -130 and 130.
    const int count = std::max<int>(1, static_cast<int>(buttons.size()));
    const double slot = width / count;
    Group* self = alert.get();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        auto button = alert->add<Group>();
        button->x = -width / 2 + slot * (i + 0.5);
        button->y = rowTop + buttonHeight / 2;
        auto hitArea = button->add<Rect>(slot - 2, buttonHeight - 2);
        // Fully transparent until held; the press handler raises only the alpha.
        hitArea->fill = {1, 1, 1, 0};
        hitArea->isHitTestable = true;
        auto caption =
            button->add<Text>(buttons[i], i == count - 1 ? boldFontOrRegular() : t.font, size);
        caption->color = {0.45, 0.75, 1, 1};
        if (i > 0) {
            auto divider = alert->add<Rect>(1, buttonHeight);
            divider->x = -width / 2 + slot * i;
            divider->y = button->y;
            divider->fill = rule->fill;
        }
        const int number = i + 1;
        Rect* highlight = hitArea.get();
        attachPress(*button, {[highlight](bool held) { highlight->fill.a = held ? 0.12 : 0; },
                              [self, onButton, number] {
                                  self->removeSelf();
                                  runtime().invalidate();
                                  if (onButton) onButton(number);
                              }});
    }
    runtime().invalidate();
    return alert;
}

int alertsShown() {
    return runtime().stage().alerts()->numChildren();
}

} // namespace engine::ui
