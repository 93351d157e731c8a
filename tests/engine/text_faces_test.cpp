// Every letter of a text is drawn: a letter its own face lacks comes from an installed face that
// has it, and a line break starts a new line whether or not the text wraps.
#include "engine/backend/canvas.h"
#include "engine/backend/font_fallback.h"
#include "engine/display/display.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TextFacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
        engine::installFontMeasurer();
    }
    static std::unique_ptr<engine::Text> measured(const std::string& words, double wrap = 0) {
        auto text = std::make_unique<engine::Text>(words, "no-such-face.ttf", 20);
        text->wrapWidth = wrap;
        text->measure();
        return text;
    }
};

TEST_F(TextFacesTest, AFallbackFaceHasEveryLetterAsked) {
    const std::vector<std::vector<char32_t>> asks = {
        {U'\u2713'}, {U'J', U'o', U's', U'\u00e9'}, {U'\u0416', U'\u2713'}};
    for (const auto& letters : asks) {
        auto face = engine::fallbackFace(letters);
        ASSERT_TRUE(face) << letters.size();
        TTF_Font* font = TTF_OpenFontIndex(face->path.c_str(), 20, face->index);
        ASSERT_TRUE(font) << face->path;
        for (char32_t c : letters)
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << face->path << " " << uint32_t(c);
        TTF_CloseFont(font);
    }
    // A letter no face has, from a private area of the code space.
    EXPECT_FALSE(engine::fallbackFace({U'\U0010FFFD'}));
}

TEST_F(TextFacesTest, ALineBreakStartsANewLineInUnwrappedAndWrappedTexts) {
    const auto one = measured("server down");
    for (double wrap : {0.0, 400.0}) {
        const auto two = measured("server down\nserver down", wrap);
        // Unwrapped, as wide as its longer line (a wrapped one is as wide as its wrap width).
        if (wrap == 0) {
            EXPECT_NEAR(two->width, one->width, 1);
        }
        EXPECT_GT(two->height, 1.8 * one->height) << wrap;
    }
}

TEST_F(TextFacesTest, ATextWithALetterItsFaceLacksIsMeasuredInAFaceThatHasIt) {
    // The stand-in face for a missing file has no tick; drawn in it, the tick would be a box.
    TTF_Font* own = engine::openFont("no-such-face.ttf", 80);
    ASSERT_TRUE(own);
    if (TTF_GlyphIsProvided32(own, U'\u2713')) GTEST_SKIP() << "the stand-in face has a tick";
    auto face = engine::fallbackFace({U'a', U'\u2713'});
    ASSERT_TRUE(face);
    TTF_Font* other = TTF_OpenFontIndex(face->path.c_str(), 80, face->index);
    int w = 0, h = 0;
    TTF_SizeUTF8(other, "a\u2713", &w, &h);
    TTF_CloseFont(other);
    EXPECT_NEAR(measured("a\u2713")->width, w / 4.0, 0.5);
}

} // namespace
