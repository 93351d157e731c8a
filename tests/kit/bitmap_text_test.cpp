#include "kit_fixture.h"

#include "engine/anim/tween.h"
#include "engine/fx/bitmap_text.h"

#include <algorithm>
#include <cmath>

using engine::fx::BitmapText;

namespace {

// A character missing from the order gives the size of the order, 57, which is one cell past the
// last glyph, not an error.
int orderIndex(char32_t c) {
    auto codes = engine::fx::decodeText(CAPTION_ORDER);
    return static_cast<int>(std::find(codes.begin(), codes.end(), c) - codes.begin());
}

} // namespace

class BitmapTextTest : public KitTest {};

TEST_F(BitmapTextTest, LettersComeFromTheirPlaceInTheCharacterOrder) {
    // Ä as UTF-8 and as its Latin-1 byte 196 find the same glyph; letters of a set of capitals
    // only stand in as their capitals, accented ones the set lacks as their base form.
    for (std::string text : {std::string("0A\u00c4Z_x\u00e9"), std::string("0A\xc4Z_x\xe9")}) {
        auto label = top().add<BitmapText>(FONT2, text);
        ASSERT_EQ(label->letterCount(), 7) << text;
        const char32_t expected[] = {U'0', U'A', U'\u00c4', U'Z', U'_', U'X', U'E'};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(label->letter(i)->srcX, TestGlyphs::x(orderIndex(expected[i]))) << i;
            EXPECT_EQ(label->letter(i)->srcW, TestGlyphs::width);
            EXPECT_EQ(label->letter(i)->path, "fonts/SmokyGlass_Big_Copper.png");
        }
        label->deleteText();
    }
    EXPECT_EQ(orderIndex(U'_'), 56) << "the order has 57 characters";
}

TEST_F(BitmapTextTest, SpacingBlankAndTheTwoVerticalOffsets) {
    // The glyph data gives an advance of 20 - 2 = 18, so one step of the pen is 18 - 3 = 15. The
    // local name hides the fixture's advance() in this test.
    const double spacing = -3, advance = TestGlyphs::width - 2;
    auto label = top().add<BitmapText>(FONT2, "A.B 'C", spacing);
    ASSERT_EQ(label->letterCount(), 5);
    // Four glyph advances and one blank of 20, with the spacing after all characters but the last.
    double width = 4 * advance + 20 + 5 * spacing + advance;
    // 72 + 20 - 15 + 18 = 95. The blank is a character with its own spacing, but it makes no
    // letter.
    EXPECT_DOUBLE_EQ(label->lineWidth(), width);
    EXPECT_DOUBLE_EQ(label->lineHeight(), 40);
    // Capitals reach from 32 - 28 = 4 down to 32 within the line, so their middle is at 18 and the
    // line starts at -18; left is -47.5.
    double left = -width / 2, top = -(32 - 28 + 28 / 2.0); // centred on the capitals
    auto at = [&](int i) { return label->letterHome(i); };
    // Pen positions 0, 1, 2 and (after the blank) 3, 4 steps; each glyph drawn 1 left of its pen.
    double pens[] = {0, advance + spacing, 2 * (advance + spacing),
                     3 * (advance + spacing) + 20 + spacing,
                     4 * (advance + spacing) + 20 + spacing};
    // Homes are the centres of the glyphs, hence the half width of 10. The apostrophe has index 3,
    // as blanks are not counted: -47.5 + 62 - 1 + 10 = 23.5.
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(at(i).x, left + pens[i] - 1 + 10) << i;
    // -18 + 2 + 15 = -1, where 15 is half the height of a cell. The full stop is 8 high and so
    // adds 4.
    EXPECT_DOUBLE_EQ(at(0).y, top + 2 + 15);     // A
    EXPECT_DOUBLE_EQ(at(1).y, top + 24 + 9 + 4); // the full stop: 9 lower than its data says
    EXPECT_DOUBLE_EQ(at(3).y, top + 2 - 9 + 15); // the apostrophe: 9 higher
    EXPECT_DOUBLE_EQ(at(2).y, at(0).y);
}

TEST_F(BitmapTextTest, AlignmentAndANewTextMakeNewLetters) {
    auto left = top().add<BitmapText>(FONT2, "AB", 0, engine::TextAlign::Left);
    auto right = top().add<BitmapText>(FONT2, "AB", 0, engine::TextAlign::Right);
    EXPECT_DOUBLE_EQ(left->letterHome(0).x, -1 + 10);
    // Right alignment shifts the whole line left by its width of 36: 27 - 36 = -9.
    EXPECT_DOUBLE_EQ(right->letterHome(1).x, -left->lineWidth() + left->letterHome(1).x);
    // Holding the letter keeps the object alive, so that it can still be asked after setText
    // whether it was removed. The new text begins with the same A, yet its letters are made anew.
    auto first = left->letter(0);
    left->setText("ABC");
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(left->letterCount(), 3);
    left->setText("");
    EXPECT_EQ(left->letterCount(), 0);
    EXPECT_DOUBLE_EQ(left->lineWidth(), 0);
}

TEST_F(BitmapTextTest, ALongTextShrinksToFitAShortOneKeepsItsScale) {
    auto label = top().add<BitmapText>(FONT2, "ABCDEFGHIJ"); // 10 x 18 - 0 = 180 wide
    label->setScale(1.4);
    label->shrinkToFit(500);
    EXPECT_DOUBLE_EQ(label->xScale, 1.4);
    // The limit is compared with the unscaled width: 126 / 180 = 0.7 replaces the 1.4 and is not
    // multiplied by it. At 500 the text took 180 x 1.4 = 252 and was left alone.
    label->shrinkToFit(126);
    EXPECT_DOUBLE_EQ(label->xScale, 0.7);
    EXPECT_DOUBLE_EQ(label->yScale, 0.7);
}

TEST_F(BitmapTextTest, RegistrationRefusesDataThatDoesNotFitTheOrder) {
    engine::fx::GlyphSetDescription description;
    description.dataFile = "fonts/SmokyGlass_Big_Copper.json";
    std::string error;
    description.charOrder = "0123";
    EXPECT_FALSE(engine::fx::registerGlyphSet("short", description, error));
    EXPECT_NE(error.find("57"), std::string::npos) << error;
    // The right number of characters in another order would draw wrong letters.
    description.charOrder = CAPTION_ORDER;
    // Both characters are single bytes, so the string stays valid UTF-8 with 57 characters and
    // differs from the glyph data in its order alone.
    std::swap(description.charOrder[0], description.charOrder[1]);
    EXPECT_FALSE(engine::fx::registerGlyphSet("swapped", description, error));
    description.dataFile = "fonts/missing.json";
    EXPECT_FALSE(engine::fx::registerGlyphSet("missing", description, error));
    // The temporary stream is closed at the end of this statement, so the cut-off JSON is on disk
    // before the registration reads it.
    std::ofstream(resources / "fonts" / "broken.json") << "{\"version\": 1, \"glyphs\": [";
    description.dataFile = "fonts/broken.json";
    EXPECT_FALSE(engine::fx::registerGlyphSet("broken", description, error));
    EXPECT_EQ(engine::fx::findGlyphSet("broken"), nullptr);
    // A text in a set that is not there draws nothing and does no harm.
    auto label = top().add<BitmapText>("broken", "ABC");
    EXPECT_EQ(label->letterCount(), 0);
}

TEST_F(BitmapTextTest, WobbleSwingsWithinItsRangesAndStopsWhereItStarted) {
    auto label = top().add<BitmapText>(FONT2, "ABC");
    label->x = 100;
    engine::fx::Wobble wobble;
    wobble.xRange = 2;
    wobble.yRange = 3;
    wobble.rotationRange = 4;
    wobble.xScaleRange = wobble.yScaleRange = 0.1;
    wobble.frequency = 160;
    wobble.perCharacter = true;
    label->startWobble(wobble);
    bool moved = false;
    for (int step = 0; step < 40; ++step) {
        advance(17);
        for (int i = 0; i < 3; ++i) {
            auto letter = label->letter(i);
            auto home = label->letterHome(i);
            EXPECT_LE(std::abs(letter->x - home.x), 2 + 1e-9);
            EXPECT_LE(std::abs(letter->y - home.y), 3 + 1e-9);
            EXPECT_LE(std::abs(letter->rotation), 4 + 1e-9);
            EXPECT_LE(std::abs(letter->xScale - 1), 0.1 + 1e-9);
            // The limits above would also hold for letters that stand still, so one clear swing,
            // more than 1 of the 3 allowed, must be seen as well.
            moved = moved || std::abs(letter->y - home.y) > 1;
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_DOUBLE_EQ(label->x, 100) << "a per-letter wobble leaves the text in place";
    label->stopWobble();
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(label->letter(i)->x, label->letterHome(i).x);
        EXPECT_DOUBLE_EQ(label->letter(i)->rotation, 0);
        EXPECT_DOUBLE_EQ(label->letter(i)->yScale, 1);
    }
}

TEST_F(BitmapTextTest, AWholeTextWobbleFollowsWhereOthersMoveIt) {
    auto label = top().add<BitmapText>(FONT2, "AB");
    label->y = 300;
    engine::fx::Wobble wobble;
    wobble.yRange = 1;
    wobble.frequency = 600;
    label->startWobble(wobble);
    advance(100);
    // The tween writes y while the wobble is swinging it. It is over 700 ms after the start, well
    // before the check at 1100.
    engine::tweenTo(label, {{{engine::Prop::Y, 180}}, 600, 0, engine::Easing::OutQuad, {}});
    advance(1000);
    EXPECT_NEAR(label->y, 180, 1 + 1e-9);
    label->stopWobble();
    // Stopping takes off the swing and keeps the tween's goal; going back to the y of the start
    // would give 300.
    EXPECT_DOUBLE_EQ(label->y, 180);
}

TEST_F(BitmapTextTest, LettersComeInOneAfterAnotherAndTheTextDeletesItself) {
    auto label = top().add<BitmapText>(FONT2, "ABC");
    engine::fx::Wobble wobble;
    wobble.yRange = 1;
    wobble.perCharacter = true;
    label->startWobble(wobble);
    int done = 0;
    engine::fx::LetterTransition t;
    // Letter i sets off at 100 + 50 x i and travels for 500 ms, so at 140 only letter 0 is on its
    // way and letter 1 waits until 150.
    t.in = engine::fx::LetterPhase{{0, -300, 0, 1}, 100, 50, 500, engine::Easing::OutExpo};
    t.out = engine::fx::LetterPhase{{0, 300, 0, 1}, 1000, 50, 500, engine::Easing::InExpo};
    t.deleteWhenDone = true;
    t.onDone = [&] { ++done; };
    label->transition(t);
    // Every letter waits above its place, unseen, until its turn.
    EXPECT_DOUBLE_EQ(label->letter(2)->alpha, 0);
    advance(140);
    EXPECT_GT(label->letter(0)->alpha, 0);
    EXPECT_DOUBLE_EQ(label->letter(1)->alpha, 0);
    EXPECT_DOUBLE_EQ(label->letter(2)->alpha, 0);
    advance(580); // 720: letters 0 to 2 are in by 600, 650 and 700
    for (int i = 0; i < 3; ++i) {
        // The wobble goes on during the transition, so y may be off by its range of 1.
        EXPECT_NEAR(label->letter(i)->y, label->letterHome(i).y, 1 + 1e-9) << i;
        EXPECT_DOUBLE_EQ(label->letter(i)->alpha, 1);
    }
    // Out from 600 + 1000, 50 ms apart; the last ends at 1600 + 100 + 500.
    advance(1460);
    // At 2180 the last letter has 20 ms to go until 2200; the next step ends at 2230.
    EXPECT_FALSE(label->isRemoved());
    EXPECT_EQ(done, 0);
    advance(50);
    EXPECT_TRUE(label->isRemoved());
    EXPECT_EQ(done, 1);
    advance(1000);
    EXPECT_EQ(done, 1);
}

TEST_F(BitmapTextTest, ADeletedTextEndsItsTransitionWithoutFinishing) {
    auto label = top().add<BitmapText>(FONT2, "AB");
    bool done = false;
    engine::fx::LetterTransition t;
    t.in = engine::fx::LetterPhase{{0, 0, 1, 0}, 0, 20, 500, engine::Easing::InOutQuad};
    t.onDone = [&] { done = true; };
    label->transition(t);
    engine::fx::Wobble wobble;
    label->startWobble(wobble);
    advance(100);
    // The second letter would be in at 20 + 500 = 520, so at 100 both the transition and the
    // wobble are cut off halfway. The second that follows covers the time when onDone would have
    // been called.
    label->deleteText();
    advance(1000);
    EXPECT_FALSE(done);
    EXPECT_TRUE(label->isRemoved());
    EXPECT_EQ(top().numChildren(), 0);
}
