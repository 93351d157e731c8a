/*
 * Turns the touch phases of a display object into held and released callbacks, and builds a themed
 * button on top of them. A press takes the stage's touch focus, moves report whether the finger is
 * still inside, and the end of the touch gives the focus back. The button lays out its face,
 * sheen, optional icon and caption around its centre, and darkens itself through the held
 * callback.
 */
#include "engine/ui/press.h"

#include "engine/runtime.h"
#include "engine/ui/icons.h"
#include "engine/ui/theme.h"

namespace engine::ui {

void attachPress(DisplayObject& object, PressHandlers handlers) {
    DisplayObject* self = &object; // the listener lives in the object, so the object outlives it
    object.addTouchListener([self, handlers = std::move(handlers)](TouchEvent& event) {
        Stage& stage = runtime().stage();
        bool inside = self->contains({event.x, event.y});
        switch (event.phase) {
        case TouchPhase::Began:
            stage.setFocus(self->shared_from_this());
            if (handlers.onHeld) handlers.onHeld(true);
            break;
        case TouchPhase::Moved:
            if (stage.focus().get() == self && handlers.onHeld) handlers.onHeld(inside);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            // Another object may have taken the focus since the press, as a scroll view does when
            // the touch turns into a drag. The release must not act then, but the pressed look is
            // still cleared.
            bool held = stage.focus().get() == self;
            if (held) stage.setFocus(nullptr);
            if (handlers.onHeld) handlers.onHeld(false);
            if (held && inside && event.phase == TouchPhase::Ended && handlers.onRelease)
                handlers.onRelease();
            break;
        }
        }
        return true;
    });
}

std::shared_ptr<Group> makeButton(const std::string& caption, int icon, double width, double height,
                                  double fontSize, std::function<void()> onRelease) {
    const Theme& t = theme();
    auto button = std::make_shared<Group>();
    auto face = button->add<Rect>(width, height);
    face->fill = t.button;
    face->stroke = t.buttonEdge;
    face->strokeWidth = std::max(1.0, height / 22);
    // A lighter upper half gives the face some depth.
    auto sheen = button->add<Rect>(width - face->strokeWidth * 2, height / 2 - face->strokeWidth);
    sheen->y = -height / 4;
    sheen->fill = {1, 1, 1, 0.07};
    auto label = button->add<Text>(caption, boldFontOrRegular(), fontSize);
    label->color = t.text;
    double iconSize = icon ? height * 0.5 : 0, gap = icon ? height * 0.18 : 0;
    // Icon, gap and caption are centred as one row. With height 50 and a caption 66 wide, the icon
    // is 25 and the gap 9, so the row starts at -50, the icon's centre is at -37.5 and the
    // caption's at 17.
    double left = -(iconSize + gap + label->width) / 2;
    if (icon) {
        auto mark = makeIcon(icon, iconSize);
        mark->x = left + iconSize / 2;
        button->insert(mark);
    }
    label->x = left + iconSize + gap + label->width / 2;
    // A plain pointer, because a shared one held by the button's own listener would keep the
    // button alive for ever.
    Group* self = button.get();
    attachPress(*button, {[self](bool held) {
                              self->tint = held ? Color{0.7, 0.7, 0.7, 1} : Color{};
                          },
                          std::move(onRelease)});
    return button;
}

} // namespace engine::ui
