#include "ui_fixture.h"

#include "app/input_box.h"

#include "engine/backend/canvas.h"
#include "engine/ui/text_field.h"
#include "engine/ui/utf8.h"

namespace {

using engine::KeyEvent;
using engine::ui::TextFieldPhase;

// Sends a full stroke, down then up, so no key is left held for the next call.
void press(const std::string& key) {
    engine::runtime().key(key, KeyEvent::Phase::Down);
    engine::runtime().key(key, KeyEvent::Phase::Up);
}

TEST_F(UiTest, FieldTakesTypedUtf8AndBackspaceRemovesWholeCharacters) {
    auto field = createInputBox(400, 50, 480, 200, false, nullptr);
    std::vector<std::pair<TextFieldPhase, std::string>> events;
    field->listener = [&](engine::ui::TextField&, const engine::ui::TextFieldEvent& e) {
        events.emplace_back(e.phase, e.text);
    };
    engine::ui::typeText("ignored"); // no field has the keyboard yet
    tap(*field);
    EXPECT_TRUE(field->hasFocus());
    engine::ui::typeText("Zo\xC3\xAB");   // Zoë
    engine::ui::typeText("\xE2\x82\xAC"); // €
    EXPECT_EQ(field->text(), "Zo\xC3\xAB\xE2\x82\xAC");
    EXPECT_EQ(field->shownText(), field->text());
    // Two strokes remove five bytes: three for the euro sign, then two for the e with diaeresis.
    press("deleteBack");
    press("deleteBack");
    EXPECT_EQ(field->text(), "Zo");
    engine::ui::typeText("\xC3"); // a broken sequence is not typed
    EXPECT_EQ(field->text(), "Zo");
    press("deleteBack");
    press("deleteBack");
    press("deleteBack"); // on an empty field: stays empty, still reported
    EXPECT_EQ(field->text(), "");
    // Stops the test before front() and back() could be called on an empty vector.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), std::make_pair(TextFieldPhase::Began, std::string()));
    EXPECT_EQ(events.back(), std::make_pair(TextFieldPhase::Editing, std::string()));
}

TEST_F(UiTest, SecureFieldMasksEveryCharacter) {
    auto field = createInputBox(400, 50, 480, 200, true, nullptr);
    engine::ui::setKeyboardFocus(field);
    engine::ui::typeText("p\xC3\xA4ss"); // päss: four characters, five bytes
    EXPECT_EQ(field->text(), "p\xC3\xA4ss");
    // Four bullets of three bytes each: the mask counts characters, not the five bytes stored.
    EXPECT_EQ(field->shownText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(field->shownText().find('s'), std::string::npos);
}

TEST_F(UiTest, ReturnMovesTheKeyboardToTheNextFieldThenClosesIt) {
    // Made first because the user field takes it as its follower.
    auto password = createInputBox(400, 50, 480, 300, true, nullptr);
    auto user = createInputBox(400, 50, 480, 200, false, nullptr, password);
    std::vector<std::string> log;
    auto record = [&](const std::string& who) {
        // The log is shared by reference, while who is copied because the parameter is gone once
        // record returns.
        return [&log, who](engine::ui::TextField&, const engine::ui::TextFieldEvent& e) {
            // Indexed by the numeric phase, so the order here must match TextFieldPhase.
            const char* names[] = {"began", "editing", "ended", "submitted"};
            log.push_back(who + " " + names[static_cast<int>(e.phase)]);
        };
    };
    user->listener = record("user");
    password->listener = record("password");
    tap(*user);
    press("enter");
    EXPECT_EQ(engine::ui::keyboardFocus(), password);
    engine::ui::typeText("x");
    EXPECT_EQ(password->text(), "x");
    EXPECT_EQ(user->text(), "");
    press("enter");
    EXPECT_EQ(engine::ui::keyboardFocus(), nullptr);
    engine::ui::typeText("y"); // the keyboard is closed
    EXPECT_EQ(password->text(), "x");
    // Submitting is reported before the field ends, and the old field ends before the next one
    // begins. Nothing was typed into the user field, so it logs no editing.
    EXPECT_EQ(log, (std::vector<std::string>{"user began", "user submitted", "user ended",
                                             "password began", "password editing",
                                             "password submitted", "password ended"}));
}

TEST_F(UiTest, ALongTextCostsAFieldTheMeasuringOfWhatItShows) {
    // Ten units a character: the 380 units of room show the last 38 characters.
    size_t measured = 0;
    engine::setTextMeasurer([&measured](const engine::Text& text, double& w, double& h) {
        measured += text.text().size();
        w = 10.0 * text.text().size();
        h = 20;
    });
    engine::ui::TextFieldOptions options;
    options.width = 400;
    options.maxLength = 1000;
    auto field = engine::runtime().stage().root().add<engine::ui::TextField>(options);
    engine::ui::setKeyboardFocus(field);
    engine::ui::typeText(std::string(999, 'a'));
    measured = 0;
    engine::ui::typeText("z");
    EXPECT_EQ(field->shownText(), std::string(37, 'a') + "z");
    // The whole text once, then the characters that fit, one more each time.
    EXPECT_LE(measured, 1000u + 40 * 41);
    engine::installFontMeasurer();
}

TEST_F(UiTest, AFieldHoldsNoMoreCharactersThanItsLimit) {
    struct Case {
        std::vector<std::string> typed;
        std::string held;
    };
    const std::string euro = "\xE2\x82\xAC";
    for (const Case& c :
         {Case{{"abcdefgh"}, "abcde"}, Case{{"abc", "defg", "h"}, "abcde"},
          Case{{euro + euro + euro + euro + euro + euro}, euro + euro + euro + euro + euro},
          Case{{"ab" + euro + "cdef"}, "ab" + euro + "cd"}}) {
        engine::ui::TextFieldOptions options;
        options.maxLength = 5;
        auto field = engine::runtime().stage().root().add<engine::ui::TextField>(options);
        engine::ui::setKeyboardFocus(field);
        for (const auto& typed : c.typed)
            engine::ui::typeText(typed);
        EXPECT_EQ(field->text(), c.held);
        field->setText("0123456789");
        EXPECT_EQ(field->text(), "01234");
        engine::ui::setKeyboardFocus(nullptr);
        field->removeSelf();
    }
}

} // namespace

namespace {

using engine::KeyEvent;

void pressWithCtrl(const std::string& key) {
    engine::runtime().key(key, KeyEvent::Phase::Down, false, true);
    engine::runtime().key(key, KeyEvent::Phase::Up, false, true);
}

// Ten units a character, so a click's place in the text is known: the field below is centred at
// x 480 and 400 wide, its text starting at x 288.
class CaretTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::setTextMeasurer([](const engine::Text& text, double& w, double& h) {
            w = 10.0 * engine::ui::characterCount(text.text());
            h = 20;
        });
    }
    void TearDown() override {
        engine::installFontMeasurer();
        UiTest::TearDown();
    }
    static constexpr double TEXT_LEFT = 288, FIELD_Y = 200;
};

TEST_F(CaretTest, AClickOrAKeyPlacesTheCaretWhereTypingAndDeletingHappen) {
    struct Case {
        std::string start;
        std::function<void()> act;
        std::string typed;
        std::string held;
        size_t caret;
    };
    auto click = [](double x) { return [x] { engine::runtime().tap(TEXT_LEFT + x, FIELD_Y); }; };
    auto keys = [](std::vector<std::string> names) {
        return [names] {
            for (auto& name : names)
                press(name);
        };
    };
    const std::string e = "\xC3\xA9"; // é
    for (const Case& c : {
             Case{"abcdef", click(31), "X", "abcXdef", 4},
             Case{"abcdef", click(4), "X", "Xabcdef", 1},   // nearer the start than the 'a' end
             Case{"abcdef", click(300), "X", "abcdefX", 7}, // right of the text: at its end
             Case{"ab" + e + "cd", click(29), "X", "ab" + e + "Xcd", 5}, // after the é, whole
             Case{"abcdef", keys({"home", "right"}), "X", "aXbcdef", 2},
             Case{"abcdef", keys({"left", "left", "deleteBack"}), "", "abcef", 3},
             Case{"abcdef", keys({"home", "deleteForward"}), "", "bcdef", 0},
             Case{"ab" + e, keys({"left", "deleteBack", "end"}), "!", "a" + e + "!", 4},
             Case{"abc", keys({"end", "right", "deleteForward"}), "", "abc", 3},
         }) {
        auto field = createInputBox(400, 50, 480, FIELD_Y, false, nullptr);
        field->setText(c.start);
        engine::ui::setKeyboardFocus(field);
        c.act();
        engine::ui::typeText(c.typed);
        EXPECT_EQ(field->text(), c.held) << c.start << " → " << c.held;
        EXPECT_EQ(field->caret(), c.caret) << c.held;
        engine::ui::setKeyboardFocus(nullptr);
        field->removeSelf();
    }
}

TEST_F(CaretTest, AClickInASecureFieldCountsMaskedCharacters) {
    auto field = createInputBox(400, 50, 480, FIELD_Y, true, nullptr);
    field->setText("p\xC3\xA4ss");
    engine::runtime().tap(TEXT_LEFT + 21, FIELD_Y);
    engine::ui::typeText("X");
    EXPECT_EQ(field->text(), "p\xC3\xA4Xss");
}

TEST_F(CaretTest, CtrlASelectsAllAndWhatComesNextReplacesIt) {
    struct Case {
        std::string clipboard;
        std::function<void()> after; // what follows Ctrl+A
        std::string held;
    };
    for (const Case& c : {
             Case{"", [] { engine::ui::typeText("z"); }, "z"},
             Case{"", [] { press("deleteBack"); }, ""},
             Case{"", [] { press("deleteForward"); }, ""},
             Case{"Jos\xC3\xA9", [] { pressWithCtrl("v"); }, "Jos\xC3\xA9"},
             // An arrow key ends the selection: typing then goes in, replacing nothing.
             Case{"",
                  [] {
                      press("left");
                      engine::ui::typeText("z");
                  },
                  "hellzo"},
         }) {
        engine::runtime().setClipboardText(c.clipboard);
        auto field = createInputBox(400, 50, 480, FIELD_Y, false, nullptr);
        field->setText("hello");
        engine::ui::setKeyboardFocus(field);
        pressWithCtrl("a");
        EXPECT_TRUE(field->isAllSelected());
        c.after();
        EXPECT_EQ(field->text(), c.held);
        EXPECT_FALSE(field->isAllSelected());
        engine::ui::setKeyboardFocus(nullptr);
        field->removeSelf();
    }
    // Nothing to select in an empty field.
    auto empty = createInputBox(400, 50, 480, FIELD_Y, false, nullptr);
    engine::ui::setKeyboardFocus(empty);
    pressWithCtrl("a");
    EXPECT_FALSE(empty->isAllSelected());
}

TEST_F(CaretTest, CtrlVPastesTheFirstLineAtTheCaretWithinTheFieldsBound) {
    struct Case {
        std::string clipboard;
        std::string held;
    };
    for (const Case& c : {
             Case{"XY", "abXYcd"}, Case{"first\nsecond", "abfirstcd"},
             Case{"win\r\nline", "abwincd"}, Case{"t\tab", "abtabcd"},
             Case{"0123456789", "ab012345cd"},       // ten characters at most
             Case{"", "abcd"}, Case{"\xC3", "abcd"}, // a broken sequence pastes nothing
         }) {
        engine::runtime().setClipboardText(c.clipboard);
        engine::ui::TextFieldOptions options;
        options.maxLength = 10;
        auto field = engine::runtime().stage().root().add<engine::ui::TextField>(options);
        field->setText("abcd");
        engine::ui::setKeyboardFocus(field);
        press("left");
        press("left");
        pressWithCtrl("v");
        EXPECT_EQ(field->text(), c.held) << c.clipboard;
        engine::ui::setKeyboardFocus(nullptr);
        field->removeSelf();
    }
}

} // namespace
