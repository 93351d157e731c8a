// The forms' text fields of both kinds on the headless backend: keys, focus, labels.

#include "support/game_fixture.h"

#include "accounts/easy_text_field.h"
#include "app/device.h"

#include "engine/runtime.h"

#include <string>
#include <vector>

namespace {

using easyTextField::Field;

// Runs the fields as on the platform "Win", which gives the kind that handles keys itself; the
// last test switches to the native kind. `device` and the keyboard focus are globals, so both are
// put back after each test.
class EasyTextField : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        device = Device{};
        device.platformName = "Win";
    }
    void TearDown() override {
        // The focus is released while the engine still runs, before the base class tears it down.
        easyTextField::setKeyboardFocus(nullptr);
        device = Device{};
        GameFixture::TearDown();
    }

    // A field that records every event it is told of, past its first 500 ms.
    std::shared_ptr<Field> field(bool secure = false, const std::string& placeholder = "") {
        // Every field gets the same position and size, so two fields in one test lie on top of
        // each other.
        easyTextField::Options options;
        options.isSecure = secure;
        options.placeholder = placeholder;
        // The listener holds `this` and appends to one list, so events of several fields appear in
        // the order they happened, as phase, colon and text.
        options.listener = [this](Field& f, const easyTextField::Event& e) {
            events.push_back(e.phase + ":" + e.text);
            EXPECT_EQ(e.target, &f);
            return true;
        };
        return easyTextField::create(nullptr, 480, 320, 600, 70, options);
    }
    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    static bool key(const std::string& name, bool shift = false) {
        // Only the key-down answer tells whether a field consumed the key; the release is sent
        // just to complete the press.
        bool handled = engine::runtime().key(name, engine::KeyEvent::Phase::Down, shift);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up, shift);
        return handled;
    }

    std::vector<std::string> events;
};

TEST_F(EasyTextField, SecureLabelShowsOnlyTheLastCharacter) {
    auto f = field(true, "Password");
    // Fields ignore keys during their first 500 ms, so tests that type wait this out first.
    advance(600);
    easyTextField::setKeyboardFocus(f);
    advance(20);
    // Focus alone does not remove the placeholder; it shows for as long as the text is empty.
    EXPECT_EQ(f->shownText(), "Password");
    // Each new key masks the characters before it: after "c" the label reads "**c" while getText()
    // holds "abc". The label is read after a frame has run.
    const std::pair<const char*, const char*> steps[] = {{"a", "a"}, {"b", "*b"}, {"c", "**c"}};
    for (const auto& [typed, shown] : steps) {
        key(typed);
        advance(20);
        EXPECT_EQ(f->shownText(), shown) << typed;
    }
    EXPECT_EQ(f->getText(), "abc");
    f->clear();
    advance(20);
    EXPECT_EQ(f->getText(), "");
    EXPECT_EQ(f->shownText(), "Password");
}

TEST_F(EasyTextField, ShiftTypesTheUsShiftedFormOrTheUpperCase) {
    auto f = field();
    advance(600);
    easyTextField::setKeyboardFocus(f);
    struct Case {
        const char* key;
        bool shift;
        const char* typed;
    };
    const Case cases[] = {{"1", true, "!"},      {"q", true, "Q"},  {"+", true, "+"},
                          {"'", true, "\""},     {"\\", true, "|"}, {"q", false, "q"},
                          {"space", false, " "}, {"f1", false, ""}, {"enter", false, ""}};
    for (const auto& c : cases) {
        // Emptied before each case so that getText() holds just what this key typed.
        f->clear();
        EXPECT_TRUE(key(c.key, c.shift)) << c.key; // consumed while focused, typed or not
        EXPECT_EQ(f->getText(), c.typed) << c.key << (c.shift ? " with Shift" : "");
    }
}

TEST_F(EasyTextField, CtrlVPastesTheClipboardsFirstLineAndCtrlWithALetterTypesNothing) {
    auto f = field();
    advance(600);
    easyTextField::setKeyboardFocus(f);
    auto withCtrl = [](const std::string& name) {
        engine::runtime().key(name, engine::KeyEvent::Phase::Down, false, true);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up, false, true);
    };
    engine::runtime().setClipboardText("Jos\xC3\xA9\nsecond line");
    withCtrl("a");
    withCtrl("v");
    EXPECT_EQ(f->getText(), "Jos\xC3\xA9");
    EXPECT_EQ(events.back(), "editing:Jos\xC3\xA9");
}

TEST_F(EasyTextField, DeleteRemovesTheLastCharacterAndReportsEditingEvenWhenEmpty) {
    auto f = field();
    advance(600);
    easyTextField::setKeyboardFocus(f);
    key("x");
    key("deleteBack");
    key("deleteBack");
    EXPECT_EQ(f->getText(), "");
    // Two deletes after one "x" give two "editing:" events: the second finds nothing to remove but
    // is still reported.
    EXPECT_EQ(events, (std::vector<std::string>{"began:", "editing:x", "editing:", "editing:"}));
}

TEST_F(EasyTextField, KeysInTheFirst500MsAreNotTyped) {
    auto f = field();
    // Focus is given inside the 500 ms, which shows that the field's age counts and not the lack
    // of focus. The key at 400 ms is refused, the one at 400 + 150 = 550 ms is typed.
    easyTextField::setKeyboardFocus(f);
    advance(400);
    EXPECT_FALSE(key("a"));
    advance(150);
    EXPECT_TRUE(key("b"));
    EXPECT_EQ(f->getText(), "b");
}

TEST_F(EasyTextField, TabRingMovesTheFocusOnTheNextFrame) {
    auto first = field();
    auto second = field();
    // Next and previous are separate links, so a ring of two needs all four calls.
    first->setNextField(second);
    second->setPrevField(first);
    second->setNextField(first);
    first->setPrevField(second);
    advance(600);
    easyTextField::setKeyboardFocus(first);
    key("a");
    key("tab");
    // The change waits for the next frame, so the field that takes over does not see the same Tab
    // press.
    EXPECT_TRUE(first->isFocus) << "the key that moves the focus is consumed first";
    advance(20);
    EXPECT_TRUE(second->isFocus);
    EXPECT_FALSE(first->isFocus);
    key("b");
    key("tab"); // the last field of the ring goes to the first
    advance(20);
    EXPECT_TRUE(first->isFocus);
    key("tab", true); // Shift-Tab goes back
    advance(20);
    EXPECT_TRUE(second->isFocus);
    EXPECT_EQ(easyTextField::focusedField(), second);
    EXPECT_EQ(first->getText(), "a");
    EXPECT_EQ(second->getText(), "b");
    // Each move reports "ended" for the old field before "began" for the new one, both with the
    // text held at that moment. Returning to the first field therefore gives "began:a", not an
    // empty text.
    EXPECT_EQ(events,
              (std::vector<std::string>{"began:", "editing:a", "ended:a", "began:", "editing:b",
                                        "ended:b", "began:a", "ended:a", "began:b"}));

    // A field without a next one keeps the focus.
    second->setNextField(nullptr);
    key("tab");
    advance(20);
    EXPECT_TRUE(second->isFocus);
}

TEST_F(EasyTextField, FocusOperationReportsTheKeyboardAndUnfocusesTheOldField) {
    std::vector<easyTextField::KeyboardEvent> shown;
    // This listener hears of the keyboard as a whole, apart from the listener each field has for
    // its own events.
    int listener = easyTextField::addKeyboardListener(
        [&shown](const easyTextField::KeyboardEvent& e) { shown.push_back(e); });
    auto a = field(), b = field();
    advance(600);
    easyTextField::setKeyboardFocus(a);
    easyTextField::setKeyboardFocus(b);
    EXPECT_FALSE(a->isFocus);
    EXPECT_TRUE(b->isFocus);
    easyTextField::setKeyboardFocus(nullptr);
    EXPECT_FALSE(b->isFocus);
    EXPECT_FALSE(key("a")) << "no field has the focus, so the key goes on";
    // Removed before `shown`, which the lambda holds by reference, goes out of scope.
    easyTextField::removeKeyboardListener(listener);
    // Focusing a, focusing b and dropping the focus give one report each: moving straight from a
    // to b adds no hide in between.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].name, "onKeyboardShow");
    EXPECT_EQ(shown[2].name, "onKeyboardHide");
    EXPECT_EQ(shown[2].time, engine::now());

    // A tap on a field focuses it.
    engine::runtime().tap(480, 320);
    // Both fields cover the tapped point; the one created later receives the tap.
    EXPECT_TRUE(b->isFocus);
}

TEST_F(EasyTextField, RemovedFieldStopsListening) {
    auto f = field();
    advance(600);
    easyTextField::setKeyboardFocus(f);
    // The shared pointer keeps the object alive after its removal, so its text can still be read
    // below.
    f->removeSelf();
    EXPECT_FALSE(key("a"));
    advance(20);
    EXPECT_EQ(f->getText(), "");
}

TEST_F(EasyTextField, NativeKindTypesThroughTheEngineField) {
    // Must be set before the fields are created, since the kind is chosen then.
    device.platformName = "Linux";
    auto name = field();
    auto password = field(true);
    ASSERT_FALSE(name->fake);
    // The return link is separate from the Tab ring's next link; the password field has none, so
    // Enter there ends the input.
    name->setReturnField(password);
    easyTextField::setKeyboardFocus(name);
    engine::ui::typeText("Zoë ");
    EXPECT_EQ(name->getText(), "Zoë ");
    key("enter"); // return hands the keyboard to the password field
    EXPECT_EQ(easyTextField::focusedField(), password);
    engine::ui::typeText("pw");
    EXPECT_EQ(password->getText(), "pw");
    // Two equal marks, one per character: this kind masks the last character too, unlike the "**c"
    // of the other kind.
    EXPECT_EQ(password->shownText(), "\xE2\x80\xA2\xE2\x80\xA2");
    key("enter"); // and the last one hides it
    EXPECT_EQ(easyTextField::focusedField(), nullptr);
    // Enter reports "submitted" before "ended", and only then does the password field begin.
    EXPECT_EQ(events,
              (std::vector<std::string>{"began:", "editing:Zoë ", "submitted:Zoë ", "ended:Zoë ",
                                        "began:", "editing:pw", "submitted:pw", "ended:pw"}));
}

} // namespace
