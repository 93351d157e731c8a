#include "engine/ui/text_field.h"

#include "engine/runtime.h"
#include "engine/ui/theme.h"
#include "engine/ui/utf8.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

struct KeyboardState {
    // Weak, so the focus does not keep a field alive; an expired one counts as no focus.
    Weak<TextField> focused;
    int keyListener = 0;
};

KeyboardState& keyboard() {
    static KeyboardState state;
    return state;
}

const std::string MASK = "\xE2\x80\xA2"; // a bullet

// Sends no event itself: setKeyboardFocus() has told the old field before it comes here.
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
    // Behind the label: what Ctrl+A selected.
    selection_ = add<Rect>(0, size * 1.2);
    selection_->anchorX = 0;
    selection_->fill = {0.70, 0.80, 1.00, 1};
    selection_->isVisible = false;
    label_ = add<Text>("", t.font, size);
    label_->anchorX = 0;
    label_->align = TextAlign::Left;
    label_->x = -options.width / 2 + 8;
    caretMark_ = add<Rect>(2, size * 1.1);
    caretMark_->fill = {0.10, 0.35, 0.85, 1};
    caretMark_->isVisible = false;
    refresh();
    addTouchListener([this](TouchEvent& event) {
        if (event.phase != TouchPhase::Ended || !contains({event.x, event.y})) return true;
        auto self = std::static_pointer_cast<TextField>(shared_from_this());
        setKeyboardFocus(self);
        placeCaretAt(worldMatrix().inverse().apply({event.x, event.y}).x);
        return true;
    });
}

TextField::~TextField() {
    // The blink callback holds a plain pointer to the caret, so it must stop before the caret
    // goes.
    blink_.cancel();
}

void TextField::setText(std::string text) {
    text_ = validUtf8(text) ? firstCharacters(text, options_.maxLength) : std::string();
    caret_ = text_.size();
    allSelected_ = false;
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
    eraseSelection();
    size_t held = characterCount(text_);
    if (held < options_.maxLength) {
        std::string kept = firstCharacters(typed, options_.maxLength - held);
        text_.insert(caret_, kept);
        caret_ += kept.size();
    }
    refresh();
    notify(TextFieldPhase::Editing);
}

void TextField::backspace() {
    if (!eraseSelection() && caret_ > 0) {
        size_t from = previousCharacterStart(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
    }
    refresh();
    notify(TextFieldPhase::Editing);
}

void TextField::deleteForward() {
    if (!eraseSelection() && caret_ < text_.size())
        text_.erase(caret_, nextCharacterStart(text_, caret_) - caret_);
    refresh();
    notify(TextFieldPhase::Editing);
}

bool TextField::eraseSelection() {
    if (!allSelected_) return false;
    allSelected_ = false;
    text_.clear();
    caret_ = 0;
    return true;
}

// Only the first line: a field holds one, and a line break is no character a name or a
// password takes. Tabs and other control characters are dropped the same way.
std::string clipboardLine() {
    std::string pasted = runtime().clipboardText();
    pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
    std::erase_if(pasted, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return pasted;
}

void TextField::paste() {
    type(clipboardLine());
}

void TextField::moveCaret(size_t to) {
    allSelected_ = false;
    caret_ = std::min(to, text_.size());
    refresh();
}

size_t TextField::shownOffset(size_t at) const {
    return options_.isSecure ? characterCount(text_.substr(0, at)) * MASK.size() : at;
}

size_t TextField::textOffset(size_t shown) const {
    return options_.isSecure ? firstCharacters(text_, shown / MASK.size()).size() : shown;
}

// The caret goes to the character boundary nearest to x (in the field's own units).
void TextField::placeCaretAt(double atX) {
    if (text_.empty()) return moveCaret(0);
    const std::string shown = label_->text();
    Text probe("", label_->font, label_->fontSize);
    size_t best = 0;
    double bestDistance = std::abs(atX - label_->x);
    for (size_t at = 0; at < shown.size();) {
        at = nextCharacterStart(shown, at);
        probe.setText(shown.substr(0, at));
        double distance = std::abs(atX - (label_->x + probe.width));
        if (distance < bestDistance) best = at, bestDistance = distance;
    }
    moveCaret(textOffset(firstShown_ + best));
}

void TextField::submit() {
    auto keep = shared_from_this(); // the listener may remove the field
    notify(TextFieldPhase::Submitted);
    // Looked up after the event, so the listener can still choose the next field.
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
    // A text longer than the field shows its end, where the typing happens, or from the caret on
    // when the caret lies before that: characters are taken from the end while they fit, so the
    // measuring follows what the field can show, not the length of the text.
    const double room = options_.width - 20;
    const size_t caretShown = text_.empty() ? 0 : shownOffset(caret_);
    firstShown_ = 0;
    label_->setText(shown);
    if (label_->width > room) {
        size_t start = shown.size();
        while (start > 0) {
            size_t before = previousCharacterStart(shown, start);
            label_->setText(shown.substr(before));
            if (label_->width > room) break;
            start = before;
        }
        firstShown_ = std::min(start, caretShown);
        label_->setText(shown.substr(firstShown_));
    }
    double caretX = label_->width;
    if (caretShown < shown.size()) {
        Text probe(shown.substr(firstShown_, caretShown - firstShown_), label_->font,
                   label_->fontSize);
        caretX = probe.width;
    }
    caretMark_->x = label_->x + (text_.empty() ? 0 : caretX) + 2;
    selection_->isVisible = allSelected_ && !text_.empty();
    selection_->x = label_->x - 2;
    selection_->width = std::min(label_->width, room) + 4;
    runtime().invalidate();
}

void TextField::showFocus(bool focused) {
    frame_->stroke = focused ? Color{0.10, 0.35, 0.85, 1} : Color{0.55, 0.55, 0.55, 1};
    frame_->strokeWidth = focused ? 2 : 1;
    blink_.cancel();
    caretMark_->isVisible = focused;
    if (!focused) allSelected_ = false, selection_->isVisible = false;
    if (focused) {
        Rect* caret = caretMark_.get();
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

bool TextField::onKey(const KeyEvent& key) {
    const std::string& keyName = key.keyName;
    const bool down = key.phase == KeyEvent::Phase::Down;
    if (key.isCtrlDown && (keyName == "a" || keyName == "v")) {
        if (down && keyName == "a") {
            allSelected_ = !text_.empty();
            caret_ = text_.size();
            refresh();
        } else if (down) {
            paste();
        }
        return true;
    }
    if (keyName == "deleteBack" || keyName == "deleteForward") {
        if (down) keyName == "deleteBack" ? backspace() : deleteForward();
        return true;
    }
    if (keyName == "left" || keyName == "right" || keyName == "home" || keyName == "end") {
        if (down) {
            moveCaret(keyName == "home"   ? 0
                      : keyName == "end"  ? text_.size()
                      : keyName == "left" ? previousCharacterStart(text_, caret_)
                                          : nextCharacterStart(text_, caret_));
        }
        return true;
    }
    if (keyName == "tab") {
        auto to = (key.isShiftDown ? previousByTab : nextByTab).lock();
        if (down && to && !to->isRemoved()) setKeyboardFocus(to);
        return true;
    }
    if (keyName == "enter") {
        if (down) submit();
        return true;
    }
    return false;
}

void typeText(const std::string& typed) {
    if (auto focused = keyboardFocus())
        focused->type(typed);
    else
        closeKeyboard();
}

std::shared_ptr<TextField> keyboardFocus() {
    auto field = keyboard().focused.lock();
    // A field taken off the display may still be alive in someone's hands, but it no longer
    // receives typing.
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
        return focused->onKey(key);
    });
    field->notify(TextFieldPhase::Began);
}

} // namespace engine::ui
