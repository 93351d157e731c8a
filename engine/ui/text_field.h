#pragma once
// A single-line text field typed into through the platform's text input (UTF-8), with a caret that
// a click, the arrow keys, Home and End place, backspace and delete, Ctrl+A selecting all and
// Ctrl+V pasting, a secure mask, and return handing the keyboard to the next field. One field at
// a time has the keyboard focus.

#include "engine/anim/timer.h"
#include "engine/backend/backend.h"
#include "engine/display/display.h"

#include <functional>
#include <string>

namespace engine::ui {

struct TextFieldOptions {
    double width = 300, height = 50;
    bool isSecure = false;
    std::string placeholder;
    double fontSize = 0; // 0 = 55 % of the height
    // The most characters the field holds; what is typed past it is dropped. Forms set what
    // suits their fields; no field is without a bound.
    size_t maxLength = 256;
};

enum class TextFieldPhase { Began, Editing, Ended, Submitted };

struct TextFieldEvent {
    TextFieldPhase phase;
    std::string text;
};

class TextField : public Group {
  public:
    explicit TextField(const TextFieldOptions& options);
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool isSecure() const { return options_.isSecure; }
    void setSecure(bool secure);
    // What the field shows: the text, every character masked when secure, or the placeholder.
    const std::string& shownText() const;
    bool hasFocus() const;
    // Where typing goes: a byte offset into text(), always at a character's start.
    size_t caret() const { return caret_; }
    // Whether the whole text is selected, so that typing or pasting replaces it.
    bool isAllSelected() const { return allSelected_; }

    std::function<void(TextField&, const TextFieldEvent&)> listener;
    // The field that gets the keyboard when return is pressed here; without one, return closes
    // the keyboard unless `returnKeepsKeyboard` is set.
    Weak<TextField> nextField;
    bool returnKeepsKeyboard = false;
    // The fields Tab and Shift-Tab hand the keyboard to.
    Weak<TextField> nextByTab, previousByTab;

  private:
    friend void setKeyboardFocus(const std::shared_ptr<TextField>& field);
    friend void typeText(const std::string& typed);
    void type(const std::string& typed);
    void backspace();
    void deleteForward();
    void paste();
    // Handles a key while the field has the keyboard; returns whether the key was the field's.
    bool onKey(const KeyEvent& key);
    void moveCaret(size_t to);
    // Takes the selection away with the text it covers.
    bool eraseSelection();
    // The byte in the shown text where the text's byte `at` is drawn, and back.
    size_t shownOffset(size_t at) const;
    size_t textOffset(size_t shown) const;
    void placeCaretAt(double atX);
    void submit();
    void notify(TextFieldPhase phase);
    void refresh();
    void showFocus(bool focused);

    TextFieldOptions options_;
    std::string text_;
    size_t caret_ = 0;
    bool allSelected_ = false;
    // The byte of the shown text the label starts at: a long text shows the part round the caret.
    size_t firstShown_ = 0;
    std::shared_ptr<Rect> frame_, caretMark_, selection_;
    std::shared_ptr<Text> label_;
    Timer blink_;
};

// Gives the keyboard to the field (nothing = closes the keyboard). The field that loses it gets
// an "ended" event, the one that gains it a "began" event.
void setKeyboardFocus(const std::shared_ptr<TextField>& field);
std::shared_ptr<TextField> keyboardFocus();
// Types UTF-8 text into the field that has the keyboard focus, as the platform's text input does.
void typeText(const std::string& typed);
// What Ctrl+V pastes into a single-line field: the clipboard's first line, without control
// characters.
std::string clipboardLine();

} // namespace engine::ui
