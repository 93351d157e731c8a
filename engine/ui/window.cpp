#include "engine/ui/window.h"

#include "engine/anim/tween.h"
#include "engine/runtime.h"
#include "engine/ui/press.h"
#include "engine/ui/theme.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {
namespace {

// A full-screen layer that dims what lies below and swallows its touches.
std::shared_ptr<Rect> makeBlocker(Group& layer) {
    // The margins on both sides are added to the content size, and the extra 2 units carry the
    // blocker one unit past each edge.
    const ContentArea& area = runtime().content();
    auto blocker =
        layer.add<Rect>(area.width + 2 * area.marginX + 2, area.height + 2 * area.marginY + 2);
    blocker->fill = theme().dim;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](TouchEvent&) { return true; });
    return blocker;
}

// The window's buttons by keys: Tab (Shift+Tab back), Left and Right choose one, framed in the
// theme's accent; Enter or Space presses it. The window's own listener, gone with the window.
struct KeyChoice {
    std::weak_ptr<Group> window;
    std::vector<std::pair<std::weak_ptr<DisplayObject>, std::function<void()>>> buttons;
    std::weak_ptr<Rect> frame;
    int chosen = -1;
    int listener = 0;
};

void listenForKeys(const std::shared_ptr<KeyChoice>& choice) {
    choice->listener = runtime().addKeyListener([choice](const KeyEvent& event) {
        auto window = choice->window.lock();
        if (!window || window->isRemoved()) {
            runtime().removeKeyListener(choice->listener);
            return false;
        }
        const std::string& key = event.keyName;
        bool choosing = key == "tab" || key == "left" || key == "right";
        bool pressing = (key == "enter" || key == "space") && choice->chosen >= 0;
        if (!choosing && !pressing) return false;
        if (event.phase != KeyEvent::Phase::Down) return true;
        const int count = static_cast<int>(choice->buttons.size());
        if (pressing) {
            auto press = choice->buttons[choice->chosen].second;
            press();
            return true;
        }
        bool back = key == "left" || (key == "tab" && event.isShiftDown);
        choice->chosen = choice->chosen < 0 ? (back ? count - 1 : 0)
                                            : (choice->chosen + (back ? count - 1 : 1)) % count;
        auto button = choice->buttons[choice->chosen].first.lock();
        auto frame = choice->frame.lock();
        if (button && frame) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            button->localBounds(x0, y0, x1, y1);
            frame->x = (x0 + x1) / 2, frame->y = (y0 + y1) / 2;
            frame->width = x1 - x0 + 8, frame->height = y1 - y0 + 8;
            frame->isVisible = true;
            frame->toFront();
        }
        runtime().invalidate();
        return true;
    });
}

} // namespace

std::shared_ptr<Group> findWindow(const std::string& name) {
    auto& top = runtime().stage().top();
    // Looks at the layer's direct children and takes the first match. A child already marked as
    // removed is passed over, so a destroyed window does not count as open.
    for (auto& child : top->children())
        if (child->name == name && child->kind() == DisplayObject::Kind::Group &&
            !child->isRemoved())
            return std::static_pointer_cast<Group>(child);
    return nullptr;
}

bool destroyWindow(const std::string& name) {
    auto window = findWindow(name);
    if (!window) return false;
    window->removeSelf();
    return true;
}

std::shared_ptr<Group> showConfirm(const ConfirmOptions& options) {
    destroyWindow(options.name);
    const Theme& t = theme();
    const ContentArea& area = runtime().content();
    const double scale = options.scale > 0 ? options.scale : 1;
    auto window = runtime().stage().top()->add<Group>();
    window->name = options.name;
    window->x = area.width / 2.0;
    window->y = area.height / 2.0;
    makeBlocker(*window);
    const double width = std::min(percentOf(options.width, area.width, area.width * 0.65),
                                  area.width + 2 * area.marginX);
    const double maxHeight = area.height + 2 * area.marginY;
    const bool fixedHeight = percentOf(options.height, area.height, 0) > 0;
    const double wanted = std::min(percentOf(options.height, area.height, maxHeight), maxHeight);

    // Everything in the window grows with the scale; content that does not fit a fixed height is
    // drawn at a smaller scale instead of spilling out.
    auto caption = std::make_shared<Text>(options.caption, t.font, t.widgetSize);
    caption->color = t.text;
    double s = scale, pad = 0, titleHeight = 0, buttonHeight = 0, buttonsHeight = 0, needed = 0;
    for (;;) {
        pad = 8 * s;
        titleHeight = options.title.empty() ? 0 : t.captionSize * s * 1.6;
        buttonHeight = t.widgetSize * s * 1.9;
        buttonsHeight = options.buttons.empty() ? 0 : buttonHeight + 2 * pad;
        caption->fontSize = t.widgetSize * s;
        fitText(*caption, width - 6 * pad);
        needed = titleHeight + caption->height + 4 * pad + buttonsHeight;
        if (needed <= wanted || s < scale * 0.3) break;
        s *= 0.92;
    }
    const double height = fixedHeight ? wanted : std::min(needed, maxHeight);
    const double captionSize = t.captionSize * s, widgetSize = t.widgetSize * s;

    auto panel = window->add<Group>();
    auto shadow = panel->add<Rect>(width, height);
    shadow->x = 5 * s, shadow->y = 7 * s;
    shadow->fill = {0, 0, 0, 0.45};
    auto face = panel->add<Rect>(width, height);
    face->fill = t.panel;
    face->stroke = t.edge;
    face->strokeWidth = 2 * s;
    const double top = -height / 2;
    if (titleHeight > 0) {
        auto bar = panel->add<Rect>(width - 4 * s, titleHeight);
        bar->y = top + 2 * s + titleHeight / 2;
        bar->fill = t.titleBar;
        auto rule = panel->add<Rect>(width - 4 * s, 1.5 * s);
        rule->y = top + 2 * s + titleHeight;
        rule->fill = t.edge;
        auto title = panel->add<Text>(options.title, boldFontOrRegular(), captionSize);
        title->color = t.accent;
        title->y = bar->y;
    }
    const double textTop = top + titleHeight, textBottom = height / 2 - buttonsHeight;
    caption->y = (textTop + textBottom) / 2;
    panel->insert(caption);

    const int count = static_cast<int>(options.buttons.size());
    auto choice = std::make_shared<KeyChoice>();
    choice->window = window;
    const double slot = count ? (width - pad * (count + 1)) / count : 0;
    const double buttonWidth = std::min(slot, widgetSize * 6.5);
    for (int i = 0; i < count; ++i) {
        const int number = i + 1;
        auto onPress = options.onPress;
        auto button = makeButton(options.buttons[i].caption, options.buttons[i].icon, buttonWidth,
                                 buttonHeight, widgetSize, [onPress, number] {
                                     if (onPress) onPress(number);
                                 });
        button->x = -width / 2 + pad + slot / 2 + i * (slot + pad);
        button->y = height / 2 - pad - buttonHeight / 2;
        panel->insert(button);
        choice->buttons.emplace_back(button, [onPress, number] {
            if (onPress) onPress(number);
        });
    }
    if (count > 0) {
        auto frame = panel->add<Rect>(0, 0);
        frame->name = "keyChoice";
        frame->fill = {0, 0, 0, 0};
        frame->stroke = t.accent;
        frame->strokeWidth = 4 * s;
        frame->isVisible = false;
        choice->frame = frame;
        listenForKeys(choice);
    }

    // A short pop-in; the window takes touches at once.
    panel->setScale(0.85);
    panel->alpha = 0;
    tweenTo(
        panel,
        {{{Prop::XScale, 1}, {Prop::YScale, 1}, {Prop::Alpha, 1}}, 180, 0, Easing::OutQuad, {}});
    runtime().invalidate();
    return window;
}

} // namespace engine::ui
