#include "accounts/easy_text_field.h"

#include "app/device.h"

#include "engine/runtime.h"
#include "engine/ui/theme.h"
#include "engine/ui/utf8.h"

#include <cctype>
#include <cmath>
#include <map>

namespace easyTextField {
namespace {

constexpr engine::Millis LISTEN_AFTER_MS = 500;
constexpr double LABEL_INSET = 4;
const engine::Color LIGHT_GREY{0.753, 0.753, 0.753, 1};

// The reference to the focused field is weak, so the focus doesn't keep a closed form's field
// alive. Listener ids count up from 1 and are not used again after a removal.
struct ModuleState {
    engine::Weak<Field> focused; // the emulated field with the focus
    std::map<int, std::function<void(const KeyboardEvent&)>> keyboardListeners;
    int nextListener = 1;
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

std::string phaseName(engine::ui::TextFieldPhase phase) {
    switch (phase) {
    case engine::ui::TextFieldPhase::Began:
        return "began";
    case engine::ui::TextFieldPhase::Editing:
        return "editing";
    case engine::ui::TextFieldPhase::Ended:
        return "ended";
    case engine::ui::TextFieldPhase::Submitted:
        break;
    }
    return "submitted";
}

void sendKeyboardEvent(const std::string& name) {
    KeyboardEvent event{name, engine::now()};
    auto listeners = state().keyboardListeners; // a listener may remove itself
    // Walking the copy also means that a listener removed by an earlier one still gets this event.
    for (const auto& [id, listener] : listeners)
        listener(event);
}

// A field taken off the display counts as gone even while someone still holds a pointer to it.
std::shared_ptr<Field> alive(const engine::Weak<Field>& weak) {
    auto field = weak.lock();
    return field && !field->isRemoved() ? field : nullptr;
}

} // namespace

bool usesEmulatedFields() {
    return device.platformName == "Win";
}

// Members are set up in the order the class declares them, so placeholder and isSecure are copied
// before options_ takes over the contents of `options`. Declaring options_ ahead of them would
// make them read a moved-from value.
Field::Field(bool isFake, double fieldWidth, double fieldHeight, Options options)
    : placeholder(options.placeholder), isSecure(options.isSecure), fake(isFake),
      options_(std::move(options)) {
    if (fake)
        buildEmulated(fieldWidth, fieldHeight);
    else
        buildNative(fieldWidth, fieldHeight);
}

void Field::buildNative(double fieldWidth, double fieldHeight) {
    auto frame = add<engine::Rect>(fieldWidth, fieldHeight);
    frame->fill = LIGHT_GREY;
    frame->stroke = LIGHT_GREY;
    frame->strokeWidth = 2;
    engine::ui::TextFieldOptions fieldOptions;
    fieldOptions.width = fieldWidth;
    fieldOptions.height = fieldHeight;
    fieldOptions.isSecure = isSecure;
    fieldOptions.placeholder = placeholder;
    fieldOptions.fontSize = options_.fontSize;
    fieldOptions.maxLength = options_.maxLength;
    native_ = add<engine::ui::TextField>(fieldOptions);
    native_->listener = [this](engine::ui::TextField&, const engine::ui::TextFieldEvent& event) {
        if (event.phase == engine::ui::TextFieldPhase::Editing) text = event.text;
        notify(phaseName(event.phase));
        if (event.phase == engine::ui::TextFieldPhase::Submitted && onReturn) onReturn();
    };
}

void Field::buildEmulated(double fieldWidth, double fieldHeight) {
    box_ = add<engine::Rect>(fieldWidth, fieldHeight);
    box_->fill = options_.fill;
    box_->strokeWidth = options_.selStrokeWidth;
    // Without a font size, a field 48 high gets 29 (28.8 rounded up).
    double size = options_.fontSize > 0 ? options_.fontSize : std::ceil(fieldHeight * 0.6);
    label_ = add<engine::Text>("", engine::ui::theme().font, size);
    label_->color = {0, 0, 0, 1};
    label_->align = engine::TextAlign::Left;
    label_->anchorX = 0;
    // Positions count from the field's centre, so a field 400 wide starts its label at -196, just
    // inside the left edge.
    label_->x = -fieldWidth / 2 + LABEL_INSET;
    // Gives the frame the colour of the fill, so that it shows only with the focus. It needs box_
    // to be there already.
    changeFocus(false);
    addTouchListener([this](engine::TouchEvent& event) {
        if (event.phase == engine::TouchPhase::Ended && contains({event.x, event.y}))
            setKeyboardFocus(std::static_pointer_cast<Field>(shared_from_this()));
        // Every phase is consumed, so a touch on the field doesn't go on to what lies behind it.
        return true;
    });
    refreshLabel();
}

// The listeners hold the field weakly and remove themselves at their first event after it is
// gone, so a field needs no taking down.
void Field::listen() {
    engine::Weak<Field> self = std::static_pointer_cast<Field>(shared_from_this());
    // The id is known only once addEnterFrame has returned, after the callback was made. The
    // shared number lets the callback read it later and remove itself.
    auto frameId = std::make_shared<int>(0);
    *frameId = engine::runtime().addEnterFrame([self, frameId] {
        if (auto field = alive(self))
            field->refreshLabel();
        else
            engine::runtime().removeEnterFrame(*frameId);
    });
    // The key that opened this form must not land in it.
    engine::performWithDelay(LISTEN_AFTER_MS, [self] {
        if (!alive(self)) return;
        auto keyId = std::make_shared<int>(0);
        *keyId = engine::runtime().addKeyListener([self, keyId](const engine::KeyEvent& key) {
            auto field = alive(self);
            if (!field) {
                engine::runtime().removeKeyListener(*keyId);
                return false;
            }
            return field->onKey(key);
        });
    });
}

bool Field::notify(const std::string& phase) {
    if (!options_.listener) return false;
    return options_.listener(*this, {phase, this, text});
}

// Sends no event of its own through notify; a form that needs to know must act where it calls
// this.
void Field::clear() {
    text.clear();
    if (native_) native_->setText("");
    if (label_) refreshLabel();
}

void Field::changeFocus(bool on) {
    isFocus = on;
    if (box_) box_->stroke = on ? options_.selStroke : options_.fill;
    engine::runtime().invalidate();
}

// Does nothing for an emulated field, which finds its neighbours through nextField and prevField.
void Field::setReturnField(const std::shared_ptr<Field>& next) {
    if (native_) native_->nextField = next ? next->native() : nullptr;
}

std::string Field::shownText() const {
    return label_ ? label_->text() : native_->shownText();
}

bool Field::onKey(const engine::KeyEvent& key) {
    if (!isFocus) return false;
    if (key.phase != engine::KeyEvent::Phase::Down) return true;
    const std::string& keyName = key.keyName;
    // With Ctrl a key types nothing; Ctrl+V pastes.
    if (key.isCtrlDown) {
        if (keyName == "v") {
            std::string pasted = engine::ui::clipboardLine();
            if (engine::ui::validUtf8(pasted) && !pasted.empty()) type(pasted);
        }
        return true;
    }
    if (keyName == "tab") {
        auto target = alive(key.isShiftDown ? prevField : nextField);
        if (!target) return true;
        // After this key event has been consumed, so the next field never sees it.
        engine::Weak<Field> self = std::static_pointer_cast<Field>(shared_from_this());
        nextFrame([self, target = engine::Weak<Field>(target)] {
            auto from = alive(self);
            auto to = alive(target);
            if (from) from->notify("ended");
            if (to) setKeyboardFocus(to);
        });
    } else if (keyName == "enter") {
        if (onReturn) onReturn();
    } else if (keyName == "deleteBack") {
        if (!text.empty()) text.resize(text.size() - engine::ui::lastCharacterLength(text));
        notify("editing");
    } else if (keyName == "space") {
        type(" ");
    } else if (keyName.size() == 1) {
        type(key.isShiftDown ? shiftedForm(keyName) : keyName);
    }
    return true;
}

void Field::type(const std::string& typed) {
    size_t held = engine::ui::characterCount(text);
    if (held >= options_.maxLength) return;
    text += engine::ui::firstCharacters(typed, options_.maxLength - held);
    notify("editing");
}

// A secure field shows its last character and a star for each one before it: "abc" becomes "**c".
// The stars count characters, not bytes, and the placeholder is never masked. As this runs every
// frame, the label is set only when its text differs.
void Field::refreshLabel() {
    std::string shown;
    size_t count = engine::ui::characterCount(text);
    if (count == 0) {
        shown = placeholder;
    } else if (count == 1 || !isSecure) {
        shown = text;
    } else {
        size_t last = engine::ui::lastCharacterLength(text);
        shown = std::string(count - 1, '*') + text.substr(text.size() - last);
    }
    if (shown != label_->text()) label_->setText(shown);
}

std::shared_ptr<Field> create(engine::Group* parent, double x, double y, double width,
                              double height, Options options) {
    engine::Group& into = parent ? *parent : *engine::runtime().stage().top();
    auto field = into.add<Field>(usesEmulatedFields(), width, height, std::move(options));
    field->x = x;
    field->y = y;
    // Done here and not in the constructor, because listen needs shared_from_this, which works
    // only once a shared pointer owns the field.
    if (field->fake) field->listen();
    return field;
}

std::shared_ptr<Field> focusedField() {
    if (auto field = alive(state().focused)) return field;
    auto native = engine::ui::keyboardFocus();
    if (!native) return nullptr;
    // A native field's engine field is its direct child, so the parent leads back to it. The cast
    // gives null for a text field that belongs to something else, and then no field is reported.
    auto owner = dynamic_cast<Field*>(native->parent());
    return owner ? std::static_pointer_cast<Field>(owner->shared_from_this()) : nullptr;
}

void setKeyboardFocus(const std::shared_ptr<Field>& field) {
    auto previous = alive(state().focused);
    if (!field) {
        if (previous) previous->changeFocus(false);
        state().focused.reset();
        engine::ui::setKeyboardFocus(nullptr);
    } else if (field->fake) {
        // "began" goes out before the focus moves, so a listener that asks focusedField during it
        // still gets the previous field. A field that already has the focus reports "began" again
        // and keeps it.
        field->notify("began");
        if (previous && previous != field) previous->changeFocus(false);
        field->changeFocus(true);
        state().focused = field;
    } else {
        engine::ui::setKeyboardFocus(field->native());
    }
    sendKeyboardEvent(field ? "onKeyboardShow" : "onKeyboardHide");
}

int addKeyboardListener(std::function<void(const KeyboardEvent&)> listener) {
    int id = state().nextListener++;
    state().keyboardListeners[id] = std::move(listener);
    return id;
}

void removeKeyboardListener(int id) {
    state().keyboardListeners.erase(id);
}

void nextFrame(std::function<void()> action, engine::Millis delay) {
    engine::performWithDelay(delay, std::move(action));
}

// Digits and signs come from the table, so "1" gives "!"; other keys are upper-cased, so "a" gives
// "A".
std::string shiftedForm(const std::string& key) {
    static const std::map<std::string, std::string> shifted = {
        {"1", "!"}, {"2", "@"}, {"3", "#"},  {"4", "$"}, {"5", "%"}, {"6", "^"}, {"7", "&"},
        {"8", "*"}, {"9", "("}, {"0", ")"},  {"-", "_"}, {"=", "+"}, {"`", "~"}, {"[", "{"},
        {"]", "}"}, {";", ":"}, {"'", "\""}, {",", "<"}, {".", ">"}, {"/", "?"}, {"\\", "|"}};
    auto found = shifted.find(key);
    if (found != shifted.end()) return found->second;
    std::string upper = key;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace easyTextField
