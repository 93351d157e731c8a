#pragma once
// The single-line text field of the login and account forms, the same to the forms on every
// platform. Where the platform has text input the field is the engine's text field over a
// light-grey frame ("native"); where it has none (platform name "Win") the field draws itself and
// types from hardware key events, with Tab and Shift-Tab moving the focus ("emulated"). The
// keyboard-focus operation here serves both kinds.

#include "engine/anim/clock.h"
#include "engine/backend/backend.h"
#include "engine/display/display.h"
#include "engine/ui/text_field.h"

#include <functional>
#include <memory>
#include <string>

namespace easyTextField {

class Field;

struct Event {
    std::string phase; // "began", "editing", "ended", "submitted"
    Field* target = nullptr;
    std::string text;
};
// Its answer is what the field's own handler answers for the event.
using Listener = std::function<bool(Field&, const Event&)>;

struct Options {
    Listener listener;
    std::string placeholder; // shown while empty (emulated kind)
    bool isSecure = false;
    engine::Color fill{0.753, 0.753, 0.753, 1};
    engine::Color selStroke{0, 1, 0, 1};
    double selStrokeWidth = 2;
    double fontSize = 0;                                         // 0: the height x 0.6, rounded up
    size_t maxLength = engine::ui::TextFieldOptions{}.maxLength; // characters; more are dropped
};

class Field : public engine::Group {
  public:
    Field(bool fake, double width, double height, Options options);

    std::string text;
    std::string placeholder;
    bool isSecure = false;
    const bool fake;
    bool isFocus = false; // emulated kind
    engine::Weak<Field> nextField, prevField;

    // Run when return is pressed in this field (the last field of a form sends it).
    std::function<void()> onReturn;

    void setNextField(const std::shared_ptr<Field>& other) { nextField = other; }
    void setPrevField(const std::shared_ptr<Field>& other) { prevField = other; }
    const std::string& getText() const { return text; }
    void clear();
    // Emulated kind: the focus flag and the frame's colour.
    void changeFocus(bool on);
    // Native kind: return hands the keyboard to `next`, or hides it when there is none.
    void setReturnField(const std::shared_ptr<Field>& next);
    // What the field shows now: the label of an emulated field, the engine field's text otherwise.
    std::string shownText() const;
    // The engine's text field of a native field; none for the emulated kind.
    const std::shared_ptr<engine::ui::TextField>& native() const { return native_; }

  private:
    friend void setKeyboardFocus(const std::shared_ptr<Field>& field);
    friend std::shared_ptr<Field> create(engine::Group*, double, double, double, double, Options);
    bool notify(const std::string& phase);
    void buildNative(double width, double height);
    void buildEmulated(double width, double height);
    void listen();
    bool onKey(const engine::KeyEvent& key);
    void type(const std::string& typed);
    void refreshLabel();

    Options options_;
    std::shared_ptr<engine::ui::TextField> native_;
    std::shared_ptr<engine::Rect> box_;
    std::shared_ptr<engine::Text> label_;
};

// The emulated kind exactly where the platform calls itself "Win".
bool usesEmulatedFields();

// A field centred at (x, y) in `parent` (none: above the screens), of the kind of this platform.
std::shared_ptr<Field> create(engine::Group* parent, double x, double y, double width,
                              double height, Options options = {});

// The program-wide keyboard focus: a field of either kind, or none to drop the focus. Sends
// "onKeyboardShow" or "onKeyboardHide" to the keyboard listeners afterwards.
void setKeyboardFocus(const std::shared_ptr<Field>& field);
std::shared_ptr<Field> focusedField();

struct KeyboardEvent {
    std::string name; // "onKeyboardShow", "onKeyboardHide"
    engine::Millis time = 0;
};
int addKeyboardListener(std::function<void(const KeyboardEvent&)> listener);
void removeKeyboardListener(int id);

// Runs `action` after `delay` ms (1 when none is given).
void nextFrame(std::function<void()> action, engine::Millis delay = 1);

// The character a key types with Shift held (US keyboard).
std::string shiftedForm(const std::string& key);

} // namespace easyTextField
