#include "engine/ui/text_field.h"

#include "engine/runtime.h"
#include "engine/ui/theme.h"
#include "engine/ui/utf8.h"

#include <cmath>

namespace engine::ui {
namespace {

struct KeyboardState {
    Weak<TextField> focused;
    int keyListener = 0;
};

KeyboardState& keyboard() {
    static KeyboardState state;
    return state;
}

const std::string MASK = "\xE2\x80\xA2"; // a bullet

void closeKeyboard() {
    auto& state = keyboard();
    state.focused.reset();
    if (state.keyListener) runtime().removeKeyListener(state.keyListener);
    state.keyListener = 0;
    runtime().setTextInput(false);
    runtime().setTextInputHandler({});
}

} // namespace

TextField::TextField(const TextFieldOptions& options) : options_(options) {
    const Theme& t = theme();
    auto border = add<Rect>(options.width + 4, options.height + 4);
    border->fill = {0.753, 0.753, 0.753, 1};
    frame_ = add<Rect>(options.width, options.height);
    frame_->fill = {1, 1, 1, 1};
    frame_->stroke = {0.55, 0.55, 0.55, 1};
    frame_->strokeWidth = 1;
    const double size = options.fontSize > 0 ? options.fontSize : std::ceil(options.height * 0.55);
    label_ = add<Text>("", t.font, size);
    label_->anchorX = 0;
    label_->align = TextAlign::Left;
    label_->x = -options.width / 2 + 8;
    caret_ = add<Rect>(2, size * 1.1);
    caret_->fill = {0.10, 0.35, 0.85, 1};
    caret_->isVisible = false;
    refresh();
    addTouchListener([this](TouchEvent& event) {
        if (event.phase == TouchPhase::Ended && contains({event.x, event.y}))
            setKeyboardFocus(std::static_pointer_cast<TextField>(shared_from_this()));
        return true;
    });
}

TextField::~TextField() {
    blink_.cancel();
}

void TextField::setText(std::string text) {
    text_ = validUtf8(text) ? firstCharacters(text, options_.maxLength) : std::string();
    refresh();
}

void TextField::setSecure(bool secure) {
    options_.isSecure = secure;
    refresh();
}

const std::string& TextField::shownText() const {
    return label_->text();
}

bool TextField::hasFocus() const {
    return keyboard().focused.lock().get() == this;
}

void TextField::notify(TextFieldPhase phase) {
    if (listener) listener(*this, {phase, text_});
}

void TextField::type(const std::string& typed) {
    if (typed.empty() || !validUtf8(typed)) return;
    size_t held = characterCount(text_);
    if (held >= options_.maxLength) return;
    text_ += firstCharacters(typed, options_.maxLength - held);
    refresh();
    notify(TextFieldPhase::Editing);
}

void TextField::backspace() {
    if (!text_.empty()) text_.resize(text_.size() - lastCharacterLength(text_));
    refresh();
    notify(TextFieldPhase::Editing);
}

void TextField::submit() {
    auto keep = shared_from_this(); // the listener may remove the field
    notify(TextFieldPhase::Submitted);
    auto next = nextField.lock();
    if (next && !next->isRemoved())
        setKeyboardFocus(next);
    else if (!returnKeepsKeyboard)
        setKeyboardFocus(nullptr);
}

void TextField::refresh() {
    std::string shown;
    if (text_.empty()) {
        shown = options_.placeholder;
        label_->color = {0.55, 0.55, 0.55, 1};
    } else {
        if (options_.isSecure) {
            for (size_t i = characterCount(text_); i > 0; --i)
                shown += MASK;
        } else {
            shown = text_;
        }
        label_->color = {0.08, 0.08, 0.10, 1};
    }
    // A text longer than the field shows its end, where the typing happens: characters are taken
    // from the end while they fit, so the measuring follows what the field can show, not the
    // length of the text.
    const double room = options_.width - 20;
    label_->setText(shown);
    if (label_->width > room) {
        size_t start = shown.size();
        while (start > 0) {
            size_t before = previousCharacterStart(shown, start);
            label_->setText(shown.substr(before));
            if (label_->width > room) break;
            start = before;
        }
        label_->setText(shown.substr(start));
    }
    caret_->x = label_->x + (text_.empty() ? 0 : label_->width) + 2;
    runtime().invalidate();
}

void TextField::showFocus(bool focused) {
    frame_->stroke = focused ? Color{0.10, 0.35, 0.85, 1} : Color{0.55, 0.55, 0.55, 1};
    frame_->strokeWidth = focused ? 2 : 1;
    blink_.cancel();
    caret_->isVisible = focused;
    if (focused) {
        Rect* caret = caret_.get();
        blink_ = performWithDelay(
            530,
            [caret] {
                caret->isVisible = !caret->isVisible;
                runtime().invalidate();
            },
            0);
    }
    runtime().invalidate();
}

void typeText(const std::string& typed) {
    if (auto focused = keyboardFocus())
        focused->type(typed);
    else
        closeKeyboard();
}

std::shared_ptr<TextField> keyboardFocus() {
    auto field = keyboard().focused.lock();
    return field && !field->isRemoved() ? field : nullptr;
}

void setKeyboardFocus(const std::shared_ptr<TextField>& field) {
    auto& state = keyboard();
    auto previous = keyboardFocus();
    if (previous == field) return;
    if (previous) {
        state.focused.reset();
        previous->showFocus(false);
        previous->notify(TextFieldPhase::Ended);
    }
    Runtime& rt = runtime();
    if (!field || field->isRemoved()) return closeKeyboard();
    state.focused = field;
    field->showFocus(true);
    rt.setTextInputHandler(typeText);
    rt.setTextInput(true);
    // Registered afresh, so the focused field is asked first (and a restarted runtime, which
    // forgets its listeners, gets one again).
    if (state.keyListener) rt.removeKeyListener(state.keyListener);
    state.keyListener = rt.addKeyListener([](const KeyEvent& key) {
        auto focused = keyboardFocus();
        if (!focused) {
            closeKeyboard(); // the field went away with the keyboard
            return false;
        }
        if (key.keyName == "deleteBack") {
            if (key.phase == KeyEvent::Phase::Down) focused->backspace();
            return true;
        }
        if (key.keyName == "tab") {
            auto to = (key.isShiftDown ? focused->previousByTab : focused->nextByTab).lock();
            if (key.phase == KeyEvent::Phase::Down && to && !to->isRemoved()) setKeyboardFocus(to);
            return true;
        }
        if (key.keyName == "enter") {
            if (key.phase == KeyEvent::Phase::Down) focused->submit();
            return true;
        }
        return false;
    });
    field->notify(TextFieldPhase::Began);
}

} // namespace engine::ui
