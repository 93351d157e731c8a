#pragma once
// Texts in a registered glyph set, made of one image per drawn character (the group's children,
// left to right), so each letter can be moved, faded and scaled on its own. A text can wobble (a
// continuous small swing of position, scale and rotation), as a whole or letter by letter, and its
// letters can come in and go out one after another.

#include "engine/anim/clock.h"
#include "engine/anim/easing.h"
#include "engine/display/display.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::fx {

struct Wobble {
    double xRange = 0, yRange = 0;           // content units either side of the place
    double xScaleRange = 0, yScaleRange = 0; // fraction of the scale either side
    double rotationRange = 0;                // degrees either side
    Millis frequency = 500;                  // one full swing every this many ms
    bool perCharacter = false;               // each letter on its own, else the whole text
};

// A letter away from its place: moved by (dx, dy) in the text's own units (before the text's
// scale), at this alpha and scale.
struct LetterState {
    double dx = 0, dy = 0;
    double alpha = 1;
    double scale = 1;
};

struct LetterPhase {
    LetterState away;
    // In: from now. Out: from the moment the first letter has come in (from now without an in).
    Millis delay = 0;
    Millis charDelay = 0; // between neighbouring letters, left to right
    Millis time = 500;
    Easing easing = Easing::Linear;
};

// Letters come in from `in.away` to their places, then go out to `out.away`.
struct LetterTransition {
    std::optional<LetterPhase> in, out;
    bool deleteWhenDone = false;
    std::function<void()> onDone;
};

class BitmapText : public Group {
  public:
    // The text's origin is its reference point: the middle of the line for Center, its left or
    // right end otherwise; vertically the middle of the capitals.
    BitmapText(std::string font, std::string text, double charSpacing = 0,
               TextAlign align = TextAlign::Center);

    void setText(std::string text);
    const std::string& text() const { return text_; }
    const std::string& font() const { return font_; }
    void setCharSpacing(double spacing);
    double charSpacing() const { return spacing_; }
    // Width and height of the line before the text's own scale.
    double lineWidth() const { return lineWidth_; }
    double lineHeight() const { return lineHeight_; }
    // The top of the highest letter's picture, in the text's frame (negative: above the origin).
    double letterTop() const;
    // Shrinks the text (both scales alike) when its line is wider than `width` on screen.
    void shrinkToFit(double maxWidth);

    // The letters, left to right, and their places in the text's frame. A new text makes new
    // letters (transitions of the old ones end with them).
    std::shared_ptr<Image> letter(int index) const;
    int letterCount() const { return static_cast<int>(homes_.size()); }
    Point letterHome(int index) const { return homes_.at(index); }

    void startWobble(const Wobble& wobble);
    // Puts the text and its letters back where the wobble found them.
    void stopWobble();
    bool isWobbling() const { return wobble_.has_value(); }

    void transition(const LetterTransition& transition);

    // Stops the wobble and every transition and removes the text from the tree.
    void deleteText();

    // Moves every wobbling text to the clock's time; the frame listener calls it.
    static void wobbleAll();

  private:
    struct Swing {
        double x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0;
    };
    struct WobbleTarget {
        std::weak_ptr<DisplayObject> object;
        Swing base, written;
    };
    void rebuild();
    void applyWobble(Millis at);
    void resetWobbleTargets();

    std::string font_, text_;
    double spacing_;
    TextAlign align_;
    double lineWidth_ = 0, lineHeight_ = 0;
    std::vector<Point> homes_;
    std::optional<Wobble> wobble_;
    std::vector<WobbleTarget> targets_;
};

} // namespace engine::fx
