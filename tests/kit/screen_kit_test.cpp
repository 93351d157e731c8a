/*
 * Tests the helpers that screens are built from: the loading overlay, buttons, texts, boxes,
 * notices, backgrounds and small functions for strings, numbers and colours. Touches are fed to
 * the runtime and time is moved by hand, then the resulting objects are inspected. Many checks
 * reach children by index, so they also fix the order in which the helpers insert them, such as
 * picture before caption. Global state such as loadingPage, info and shopSettings is read and
 * written directly, and the shop catalogue has to be defined before a game background is made.
 */
#include "kit_fixture.h"

#include "app/constants.h"
#include "app/shared.h"
#include "app/shop_catalogue.h"
#include "storage/rows.h"

#include "engine/ui/alert.h"

#include <gmock/gmock.h>

#include <cmath>

using engine::TouchPhase;

class ScreenKitTest : public KitTest {
  protected:
    // A touchable square under everything the kit puts on top, counting what reaches it.
    std::shared_ptr<engine::Rect> touchableBelow() {
        auto below = engine::runtime().stage().scenes()->add<engine::Rect>(960, 640);
        // With its anchor in the corner, the rectangle at (0, 0) covers 960 x 640, so a tap within
        // that area would hit it if nothing above took the touch.
        below->setAnchor(0, 0);
        below->addTouchListener([this](engine::TouchEvent&) {
            ++touchesBelow;
            return true;
        });
        return below;
    }
    // The overlay holds its veil as child 0 and its text as child 1. The result is null when there
    // is no overlay or when child 1 is of another type.
    static std::shared_ptr<engine::fx::BitmapText> loadingText() {
        auto page = loadingPage.lock();
        return page ? std::dynamic_pointer_cast<engine::fx::BitmapText>(page->child(1)) : nullptr;
    }
    // Goes down into nested groups depth first and appends to the list, so texts come in drawing
    // order and the caller's earlier entries stay.
    static void collectTexts(const engine::Group& group, std::vector<std::string>& texts) {
        for (auto& c : group.children()) {
            if (auto t = std::dynamic_pointer_cast<engine::Text>(c)) texts.push_back(t->text());
            if (auto g = std::dynamic_pointer_cast<engine::Group>(c)) collectTexts(*g, texts);
        }
    }
    int touchesBelow = 0;
};

TEST_F(ScreenKitTest, ASecondOverlayWhileTheFirstFadesOutIsIgnored) {
    showLoading("Please wait...");
    auto page = loadingPage.lock();
    ASSERT_TRUE(page);
    EXPECT_EQ(loadingText()->text(), "PLEASE WAIT...");
    removeLoading();
    // The fading page still counts as the current overlay until it is removed, so this call
    // changes neither the page nor its text.
    showLoading("SENDING SCORE...");
    EXPECT_EQ(loadingPage.lock(), page);
    EXPECT_EQ(loadingText()->text(), "PLEASE WAIT...");
    EXPECT_EQ(top().numChildren(), 1);
    advance(490);
    EXPECT_FALSE(page->isRemoved());
    // 510 ms after removeLoading, just past the fade of 500.
    advance(20);
    EXPECT_TRUE(page->isRemoved());
    // The local page still keeps the object alive, so an empty handle here means that it was reset
    // and did not merely expire.
    EXPECT_FALSE(loadingPage.lock());
    EXPECT_EQ(top().numChildren(), 0);
    // With the old one gone, a new one comes.
    showLoading();
    EXPECT_EQ(loadingText()->text(), "LOADING...");
}

TEST_F(ScreenKitTest, TheOverlayFadesInCoversTheScreenAndSwallowsTouches) {
    touchableBelow();
    showLoading("Loading...");
    auto page = loadingPage.lock();
    auto veil = std::dynamic_pointer_cast<engine::Rect>(page->child(0));
    ASSERT_TRUE(veil);
    EXPECT_NEAR(veil->fill.a, 200 / 255.0, 1e-9);
    // The margin visakX is added on both sides, so the veil also covers what lies beyond the
    // content area.
    EXPECT_DOUBLE_EQ(veil->width, Global.screenWidth + 2 * Global.visakX);
    EXPECT_DOUBLE_EQ(page->alpha, 0);
    EXPECT_DOUBLE_EQ(loadingText()->xScale, 1.4);
    EXPECT_TRUE(loadingText()->isWobbling());
    // Even fully transparent, at its very start, it lets nothing through.
    engine::runtime().tap(480, 320);
    advance(250);
    // Halfway through the 500 ms fade; 0.04 is 20 ms of it, a little more than one frame.
    EXPECT_NEAR(page->alpha, 0.5, 0.04);
    advance(300);
    EXPECT_DOUBLE_EQ(page->alpha, 1);
    engine::runtime().tap(10, 10);
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(loadingPage.lock()) << "a plain overlay stays when touched";
}

TEST_F(ScreenKitTest, ALongOverlayTextShrinksToStayOnTheScreen) {
    showLoading(std::string(60, 'W'));
    auto label = loadingText();
    // lineWidth leaves the scale out, so the product is the width as drawn. The text ends exactly
    // at the limit instead of keeping the usual 1.4.
    EXPECT_NEAR(label->lineWidth() * label->xScale, Global.screenWidth - 100, 1e-9);
    EXPECT_DOUBLE_EQ(label->xScale, label->yScale);
}

TEST_F(ScreenKitTest, ATapOnAClosableOverlayStartsTheFadeAtTheFirstTouch) {
    touchableBelow();
    showLoading("Connecting...", {}, true);
    // Lets the fade-in finish, so that the alpha measured below belongs to the fade-out alone.
    advance(600);
    auto page = loadingPage.lock();
    engine::runtime().touch(TouchPhase::Began, 480, 320);
    advance(250);
    EXPECT_NEAR(page->alpha, 0.5, 0.04) << "fading since the touch began";
    engine::runtime().touch(TouchPhase::Ended, 480, 320);
    // 510 ms after the touch began, but only 260 after it ended; a fade started by the release
    // would be just halfway.
    advance(260);
    EXPECT_TRUE(page->isRemoved());
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(ScreenKitTest, AnOverlayWithAHandlerCallsItForEveryTouch) {
    int calls = 0;
    showLoading(
        "Capturing...", [&] { ++calls; }, true);
    engine::runtime().touch(TouchPhase::Began, 100, 100);
    engine::runtime().touch(TouchPhase::Moved, 120, 100);
    engine::runtime().touch(TouchPhase::Ended, 120, 100);
    // Began, Moved and Ended each count, so a handler that should act once per tap has to look at
    // the phase itself.
    EXPECT_EQ(calls, 3);
    // Twice the length of the fade, so an overlay closed by the flag would be gone by now.
    advance(1000);
    EXPECT_TRUE(loadingPage.lock()) << "the handler, not the closing flag, decides";
}

TEST_F(ScreenKitTest, HideShowAndEmptyTheOverlay) {
    hideLoading(); // nothing to hide: no harm
    showLoading("SAVING...");
    hideLoading();
    EXPECT_FALSE(loadingPage.lock()->isVisible);
    unHideLoading();
    EXPECT_TRUE(loadingPage.lock()->isVisible);
    removeLoadingText();
    // The text is emptied but its object stays in the page, so it can still be reached as child 1.
    EXPECT_EQ(loadingText()->text(), "");
    EXPECT_EQ(loadingText()->letterCount(), 0);
}

TEST_F(ScreenKitTest, TheBackButtonWorksOnceWhereverTheFingerIsReleased) {
    int actions = 0;
    auto view = engine::runtime().stage().scenes()->add<engine::Group>();
    auto button = createBtnBack([&] { ++actions; }, 0.8);
    view->insert(button);
    EXPECT_DOUBLE_EQ(button->x, -Global.visakX);
    EXPECT_DOUBLE_EQ(button->alpha, 0.8);
    EXPECT_EQ(button->path, BACK_BUTTON);
    engine::runtime().touch(TouchPhase::Began, 50, 50);
    EXPECT_DOUBLE_EQ(button->xScale, 0.95);
    // The finger leaves the button, yet the button goes on receiving the touch because it took the
    // focus when the touch began. The release far outside therefore still runs the action.
    engine::runtime().touch(TouchPhase::Moved, 400, 300);
    engine::runtime().touch(TouchPhase::Ended, 600, 400);
    EXPECT_EQ(actions, 1);
    EXPECT_DOUBLE_EQ(button->xScale, 1);
    // The focus has to be given back, or later touches would go on to the button.
    EXPECT_FALSE(engine::runtime().stage().focus());
    engine::runtime().tap(50, 50);
    EXPECT_EQ(actions, 1);
}

TEST_F(ScreenKitTest, ADisabledBackButtonIgnoresTouches) {
    int actions = 0;
    auto button = createBtnBack([&] { ++actions; });
    engine::runtime().stage().scenes()->insert(button);
    button->isDisabled = true;
    engine::runtime().tap(50, 50);
    EXPECT_EQ(actions, 0);
    // Not even the pressed look of 0.95 appears. The ignored tap does not use up the button's
    // single action either, as the tap after enabling shows.
    EXPECT_DOUBLE_EQ(button->xScale, 1);
    button->isDisabled = false;
    engine::runtime().tap(50, 50);
    EXPECT_EQ(actions, 1);
}

TEST_F(ScreenKitTest, PlayerNamesKeepOnlyTheirFontsCharacters) {
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"John_Doe (2) {x}+-><,.:;!'#$%&/@", "John_Doe (2) {x}+-><,.:;!'#$%&/@"},
        {"Jos\u00e9", "Jos??"},         // two bytes, two marks
        {"\u20acuro", "???uro"},        // three bytes
        {"tab\there\"*", "tab?here??"}, // a sign outside the set
        {"", ""},
    };
    // The check goes byte by byte, so the result has as many bytes as the name, and a character of
    // several bytes outside the set leaves one mark for each.
    for (const Case& c : cases)
        EXPECT_EQ(checkTextFont3(c.name), c.expected) << c.name;
}

TEST_F(ScreenKitTest, TextHelpers) {
    EXPECT_EQ(firstToUpper("username taken"), "Username taken");
    // A first character without an upper-case form is left as it is.
    EXPECT_EQ(firstToUpper("1abc"), "1abc");
    EXPECT_EQ(firstToUpper(""), "");
    EXPECT_EQ(trim(" \t name \n"), "name");
    EXPECT_EQ(trim("   "), "");
    // The umlauts take two bytes in UTF-8 and have to be raised as whole characters; the
    // apostrophe stays.
    EXPECT_EQ(upperText("j\u00fcrgen's \u00e4rger"), "J\u00dcRGEN'S \u00c4RGER");
}

TEST_F(ScreenKitTest, RoundIsHalfUpward) {
    struct Case {
        double x;
        int places;
        double expected;
    } cases[] = {{2.5, 0, 3},   {-2.5, 0, -2},    {2.49, 0, 2},        {-2.51, 0, -3},
                 {1.005, 2, 1}, {0.125, 2, 0.13}, {3.14159, 3, 3.142}, {7, -1, 7}};
    // Halves go up, not away from zero: -2.5 + 0.5 rounded down is -2, where std::round gives -3.
    // The double nearest to 1.005 lies just below it and so gives 1, while 0.125 is exact and
    // gives 0.13. A negative number of places leaves 7 unchanged instead of rounding it to tens.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(round(c.x, c.places), c.expected) << c.x;
}

TEST_F(ScreenKitTest, ColoursAndAnchors) {
    // Channels and alpha run from 0 to 255 and are divided by 255: 51 gives 0.2 and 102 gives 0.4.
    engine::Color c = color4(255, 0, 51, 102);
    EXPECT_DOUBLE_EQ(c.r, 1);
    EXPECT_DOUBLE_EQ(c.b, 0.2);
    EXPECT_DOUBLE_EQ(c.a, 0.4);
    EXPECT_DOUBLE_EQ(color3(0, 255, 0).g, 1);
    engine::Rect r(10, 10);
    // Anchors are fractions of the object's size, with x from left to right and y from top to
    // bottom.
    anchor::BottomRight(r);
    EXPECT_EQ(std::make_pair(r.anchorX, r.anchorY), std::make_pair(1.0, 1.0));
    anchor::TopCenter(r);
    EXPECT_EQ(std::make_pair(r.anchorX, r.anchorY), std::make_pair(0.5, 0.0));
    anchor::CenterLeft(r);
    EXPECT_EQ(std::make_pair(r.anchorX, r.anchorY), std::make_pair(0.0, 0.5));
}

TEST_F(ScreenKitTest, TextsTakeTheirColourCodeAlignmentAndStretch) {
    auto parent = top().add<engine::Group>();
    struct Case {
        std::optional<std::string> code;
        engine::Color colour;
    } cases[] = {{std::nullopt, color(250, 250, 250)},
                 {"B", color(30, 30, 60)},
                 {"G2", color(0, 100, 0)},
                 {"R2", color(238, 57, 36)},
                 {"O", color(247, 148, 30)},
                 {"S", color(92, 104, 120)},
                 {"nope", {1, 1, 1, 1}}};
    // No code and an unknown code differ: the first gives a slightly dimmed 250, the second full
    // white.
    for (const Case& c : cases) {
        auto text = createText(parent.get(), "Hi", 30, FONT5, 10, 20, Align::Center, c.code);
        EXPECT_DOUBLE_EQ(text->color.r, c.colour.r) << c.code.value_or("none");
        EXPECT_DOUBLE_EQ(text->color.g, c.colour.g) << c.code.value_or("none");
        EXPECT_DOUBLE_EQ(text->color.b, c.colour.b) << c.code.value_or("none");
        EXPECT_EQ(text->parent(), parent.get());
    }
    EXPECT_DOUBLE_EQ(createText(nullptr, "L", 30, FONT5, 0, 0, Align::Left)->anchorX, 0);
    EXPECT_DOUBLE_EQ(createText(nullptr, "R", 30, FONT5, 0, 0, Align::Right)->anchorX, 1);
    // Without an alignment the text is centred. FONT7 brings its own stretch, with x and y scaled
    // differently.
    auto title = createText(nullptr, "T", 30, FONT7, 0, 0);
    EXPECT_DOUBLE_EQ(title->anchorX, 0.5);
    EXPECT_EQ(std::make_pair(title->xScale, title->yScale), std::make_pair(1.3, 1.15));
}

TEST_F(ScreenKitTest, ButtonsAndBoxes) {
    auto button = createButton("Play", 300, 80, 40);
    ASSERT_EQ(button->numChildren(), 2);
    auto picture = std::static_pointer_cast<engine::Image>(button->child(0));
    auto caption = std::static_pointer_cast<engine::Text>(button->child(1));
    EXPECT_EQ(picture->path, BUTTON);
    EXPECT_DOUBLE_EQ(picture->alpha, 0.9);
    // Half of 300 x 80, so the button's own origin is its top left corner.
    EXPECT_EQ(std::make_pair(picture->x, picture->y), std::make_pair(150.0, 40.0));
    EXPECT_EQ(caption->font, FONT7);
    EXPECT_DOUBLE_EQ(caption->fontSize, 46);
    EXPECT_DOUBLE_EQ(caption->color.r, 0.92);
    // The last two numbers turn the parts separately: 180 goes to the picture and 90 to the
    // caption, while the button group itself is not asked to turn.
    auto dark = createButton("Play", 300, 80, 40, HALF_ROUND_BUTTON, 0.5, true, 180, 90);
    auto darkCaption = std::static_pointer_cast<engine::Text>(dark->child(1));
    EXPECT_DOUBLE_EQ(darkCaption->color.r, 0);
    EXPECT_DOUBLE_EQ(darkCaption->rotation, 90);
    EXPECT_DOUBLE_EQ(dark->child(0)->rotation, 180);
    EXPECT_DOUBLE_EQ(dark->child(0)->alpha, 0.5);

    // Here the angle turns the whole group, and the caption sits at x 0, so the group's origin is
    // its middle.
    auto turned = createButtonG("Promo", 300, 80, 45, "", {}, false, 90);
    EXPECT_DOUBLE_EQ(turned->rotation, 90);
    EXPECT_DOUBLE_EQ(turned->child(1)->x, 0);
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<engine::Text>(turned->child(1))->color.r, 1);

    // A caption too wide for its button is scaled down to the button's inside; one that fits
    // keeps its size.
    for (const auto& wide : {createButton("A CAPTION FAR TOO LONG FOR IT", 250, 75, 30),
                             createButtonG("A CAPTION FAR TOO LONG FOR IT", 250, 75, 30)}) {
        auto wideCaption = wide->child(1);
        // The inside is the width less 0.4 of the height: 250 - 30 = 220.
        EXPECT_LE(wideCaption->width * wideCaption->xScale, 250 - 0.4 * 75);
        EXPECT_DOUBLE_EQ(wideCaption->xScale, wideCaption->yScale);
    }
    EXPECT_DOUBLE_EQ(createButtonG("GO", 250, 75, 30)->child(1)->xScale, 1);

    auto box = createBox("Top", 200, 90, 20, 255, 0, 0, 3, false, "Bottom");
    auto rect = std::static_pointer_cast<engine::Rect>(box->child(0));
    EXPECT_DOUBLE_EQ(rect->fill.r, 1);
    EXPECT_DOUBLE_EQ(rect->strokeWidth, 3);
    // Two lines stand 15 above and below the middle; a box with one line keeps it at 0.
    EXPECT_DOUBLE_EQ(box->child(1)->y, -15);
    EXPECT_DOUBLE_EQ(box->child(2)->y, 15);
    EXPECT_DOUBLE_EQ(createBox("One", 200, 90, 20, 0, 0, 0, 1)->child(1)->y, 0);
}

TEST_F(ScreenKitTest, APictureButtonGrowsThenBreathesUntilDone) {
    engine::Stash list;
    auto parent = top().add<engine::Group>();
    PictureButtonOptions options;
    options.period = 600;
    options.delay = 200;
    auto picture =
        createPictureButton(list, parent.get(), {}, BUTTON_QUICK_GAME, 400, 110, 480, 300, options);
    EXPECT_EQ(picture->name, BUTTON_QUICK_GAME);
    EXPECT_FALSE(picture->done);
    // The picture starts almost invisibly small and waits there for its delay.
    EXPECT_LT(picture->xScale, 0.001);
    EXPECT_EQ(picture->parent(), parent.get());
    advance(1010); // grown to 1.1 by 200 + 800
    EXPECT_NEAR(picture->xScale, 1.1, 0.005);
    // Both start outside the possible range, so the first sample replaces them.
    double low = 10, high = 0;
    // 300 frames of 17 ms make 5100 ms, enough for several full swings at a period of 600.
    for (int i = 0; i < 300; ++i) {
        advance(17);
        low = std::min(low, picture->xScale), high = std::max(high, picture->xScale);
    }
    EXPECT_NEAR(low, 0.97, 0.005);
    EXPECT_NEAR(high, 1.1, 0.005);
    EXPECT_LE(list.running(), 2u) << "finished steps leave the list";
    // The flag does not stop the step in progress, so the scale may still change until that step
    // ends.
    picture->done = true;
    advance(800); // the running step ends, no new one starts
    double resting = picture->xScale;
    advance(2000);
    EXPECT_DOUBLE_EQ(picture->xScale, resting);
}

TEST_F(ScreenKitTest, CancellingTheScreensListStopsAPictureButton) {
    engine::Stash list;
    PictureButtonOptions options;
    options.pulse = false;
    options.delay = 0;
    auto picture =
        createPictureButton(list, &top(), {}, BUTTON_BACKGROUNDS, 100, 100, 0, 0, options);
    // Half of the 800 ms growth, which starts at once because the delay is 0.
    advance(400);
    clearLocalTransitionsStash(list);
    double halfway = picture->xScale;
    // Long enough for the growth to have ended, had its transition not been cancelled through the
    // list.
    advance(1000);
    EXPECT_DOUBLE_EQ(picture->xScale, halfway);
    EXPECT_LT(halfway, 1);
}

TEST_F(ScreenKitTest, TheSavingNoticeFliesInAndAwayAndRemovesItself) {
    printSaving();
    ASSERT_EQ(top().numChildren(), 1);
    auto notice = std::static_pointer_cast<engine::fx::BitmapText>(top().child(0));
    EXPECT_EQ(notice->text(), "SAVING");
    EXPECT_DOUBLE_EQ(notice->y, 30 - Global.visakY) << "low capitals stay 30 below the top";
    EXPECT_EQ(std::make_pair(notice->xScale, notice->yScale), std::make_pair(1.3, 1.2));
    // With six letters starting 40 ms apart from 300 on, the last one is in at 300 + 200 + 500 =
    // 1000.
    ASSERT_EQ(notice->letterCount(), 6);
    advance(290);
    EXPECT_DOUBLE_EQ(notice->letter(0)->alpha, 0);
    advance(30); // 320: the first letter is on its way, the second waits until 340
    EXPECT_GT(notice->letter(0)->alpha, 0);
    EXPECT_DOUBLE_EQ(notice->letter(1)->alpha, 0);
    advance(1000);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(notice->letter(i)->alpha, 1) << i;
    // Out from 300 + 500 + 2000, 40 ms apart: the last is gone at 2800 + 200 + 500.
    advance(2160); // 3480
    // 20 ms before the last letter is gone at 3500; the next step ends at 3520.
    EXPECT_FALSE(notice->isRemoved());
    advance(40);
    EXPECT_TRUE(notice->isRemoved());
}

TEST_F(ScreenKitTest, AMissingPhotoFallsBackToTheGreenTableWithAnAlert) {
    defineShopCatalogue();
    // The temporary folder is new for each test and holds no photo, so the choice can't be met.
    // The fallback also writes the green table back into info, so the next background starts from
    // a valid choice.
    info[INFO_BACKGROUND] = SHOP_CUSTOM_BACKGROUND;
    auto table = createBackGroundGame();
    EXPECT_EQ(info[INFO_BACKGROUND], SHOP_GREEN_CASINO);
    EXPECT_EQ(table->path, shopSettings[SHOP_GREEN_CASINO].backPicture);
    EXPECT_DOUBLE_EQ(table->tint.g, shopSettings[SHOP_GREEN_CASINO].g / 255.0);
    EXPECT_EQ(table->parent(), engine::runtime().stage().scenes().get());
    EXPECT_EQ(engine::runtime().stage().scenes()->child(0), table) << "behind every screen";
    ASSERT_EQ(engine::ui::alertsShown(), 1);
    std::vector<std::string> texts;
    collectTexts(*engine::runtime().stage().alerts(), texts);
    std::vector<std::string> wanted{"Can't open photo!", "Default background will be used.", OK};
    // The alert may hold further texts, so the three wanted ones need only be among them, in
    // whatever order.
    EXPECT_THAT(texts, ::testing::IsSupersetOf(wanted));
}

TEST_F(ScreenKitTest, BackgroundsFollowTheChosenTable) {
    defineShopCatalogue();
    // The content is no real picture; the file's presence is what decides between the photo and
    // the fallback.
    std::ofstream(root / "temporary" / PHOTO_FILENAME) << "jpeg";
    info[INFO_BACKGROUND] = SHOP_CUSTOM_BACKGROUND;
    EXPECT_EQ(createBackGroundGame()->path, (root / "temporary" / PHOTO_FILENAME).string());
    EXPECT_EQ(info[INFO_BACKGROUND], SHOP_CUSTOM_BACKGROUND);
    info[INFO_BACKGROUND] = SHOP_RED_CASINO;
    auto red = createBackGroundGame();
    EXPECT_DOUBLE_EQ(red->tint.r, shopSettings[SHOP_RED_CASINO].r / 255.0);
    info[INFO_BACKGROUND] = SHOP_SPACE;
    auto space = createBackGroundGame();
    EXPECT_EQ(space->path, shopSettings[SHOP_SPACE].backPicture);
    EXPECT_DOUBLE_EQ(space->tint.r, 1) << "only the casinos are tinted";
    EXPECT_DOUBLE_EQ(space->width, Global.screenWidth + 2 * Global.visakX);
    // Counted after all the choices above, so neither the photo nor a shop table raised the alert.
    EXPECT_EQ(engine::ui::alertsShown(), 0);
    EXPECT_EQ(createBackgroudMeni()->path, "images/tables/backGround.jpg");
}

TEST_F(ScreenKitTest, PrintRShowsNestedValuesOneKeyALine) {
    // Drops the lines logged while the runtime was starting.
    console.clear();
    print_r(nlohmann::json{{"id", 7}, {"rows", {1, "two"}}});
    // The JSON object keeps its keys sorted, so id comes before rows. Array entries are numbered
    // from 1, strings keep their quotes, and each level is indented by four spaces.
    EXPECT_EQ(console,
              (std::vector<std::string>{"{", "    [id] => 7", "    [rows] => {", "        [1] => 1",
                                        "        [2] => \"two\"", "    }", "}"}));
}
