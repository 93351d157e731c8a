/*
 * Builds a line of text as one image per drawn glyph and animates those images. Any change of text
 * or spacing discards the letters and lays them out anew, recording a home position for each,
 * which transitions use as their fixed point. Wobbling texts are listed in a shared registry, and
 * one frame listener moves them all from the current time; it is dropped when the list runs empty.
 * The wobble remembers what it last wrote, so changes made by other code in between are kept as
 * the new resting values.
 */
#include "engine/fx/bitmap_text.h"

#include "engine/anim/tween.h"
#include "engine/fx/glyph_set.h"
#include "engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::fx {
namespace {

// A letter is never scaled to exactly 0, so its transform stays invertible.
constexpr double SMALLEST_SCALE = 0.000001;

// The texts are held weakly, so wobbling does not keep a text alive. A frameListener of 0 means
// that none is armed.
struct WobbleRegistry {
    std::vector<std::weak_ptr<DisplayObject>> texts;
    int frameListener = 0;
};

WobbleRegistry& wobbling() {
    static WobbleRegistry registry;
    return registry;
}

// (Re-)arms the frame listener; a restarted runtime has forgotten an older one.
void armWobbleFrames() {
    auto& registry = wobbling();
    if (registry.frameListener) runtime().removeEnterFrame(registry.frameListener);
    registry.frameListener = runtime().addEnterFrame(&BitmapText::wobbleAll);
}

// A value someone else changed since the wobble last wrote it becomes its new resting place.
void adopt(double current, double written, double& base) {
    if (current != written) base = current;
}

} // namespace

BitmapText::BitmapText(std::string font, std::string text, double charSpacing, TextAlign align)
    : font_(std::move(font)), text_(std::move(text)), spacing_(charSpacing), align_(align) {
    rebuild();
}

void BitmapText::setText(std::string text) {
    text_ = std::move(text);
    rebuild();
}

void BitmapText::setCharSpacing(double spacing) {
    spacing_ = spacing;
    rebuild();
}

std::shared_ptr<Image> BitmapText::letter(int index) const {
    return std::static_pointer_cast<Image>(child(index));
}

void BitmapText::rebuild() {
    // Children and homes_ are emptied and refilled together, because one index stands for a letter
    // in both and letterCount() counts homes_.
    removeAll();
    homes_.clear();
    lineWidth_ = lineHeight_ = 0;
    // A text in a set that is not registered draws nothing.
    if (const GlyphSet* set = findGlyphSet(font_)) {
        LineLayout line = layoutLine(*set, text_, spacing_);
        lineWidth_ = line.width;
        lineHeight_ = set->lineHeight;
        double left = align_ == TextAlign::Left    ? 0
                      : align_ == TextAlign::Right ? -lineWidth_
                                                   : -lineWidth_ / 2;
        // Puts the middle of the capitals at y 0: with capTop 10 and capHeight 20 the line starts
        // at -20, so the band runs from -10 to 10.
        double top = -(set->capTop + set->capHeight / 2);
        for (const PlacedGlyph& placed : line.letters) {
            const Glyph& g = *placed.glyph;
            auto image = add<Image>(set->image, g.width, g.height);
            image->srcX = g.x, image->srcY = g.y, image->srcW = g.width, image->srcH = g.height;
            // Layout gives top-left corners, while a letter's position is its centre, hence the
            // added half width and half height.
            image->x = left + placed.left + g.width / 2;
            image->y = top + placed.top + g.height / 2;
            homes_.push_back({image->x, image->y});
        }
    }
    // New letters swing from their places; a text wobbling as a whole keeps its swing.
    if (wobble_ && wobble_->perCharacter) resetWobbleTargets();
}

// The search starts at 0, so the result is never positive, and an empty text gives 0.
double BitmapText::letterTop() const {
    double top = 0;
    for (auto& c : children())
        top = std::min(top, c->y - c->height / 2);
    return top;
}

// Only ever shrinks: a line of 300 at xScale 1.2 shows 360 wide, and a limit of 180 halves both
// scales. Parent scales are not counted.
void BitmapText::shrinkToFit(double maxWidth) {
    double shown = lineWidth_ * std::abs(xScale);
    // The second test also keeps an empty line from causing a division by zero.
    if (shown <= maxWidth || shown <= 0) return;
    double factor = maxWidth / shown;
    xScale *= factor;
    yScale *= factor;
}

void BitmapText::startWobble(const Wobble& wobble) {
    // Puts the old swing back first; otherwise its momentary offset would be taken as the resting
    // place of the new one.
    if (wobble_) stopWobble();
    wobble_ = wobble;
    // applyWobble divides by the frequency, so it must not be 0.
    wobble_->frequency = std::max<Millis>(wobble_->frequency, 1);
    resetWobbleTargets();
    auto& registry = wobbling();
    // Restarting before the next frame can list a text twice. The second pass in a frame runs at
    // the same time value and writes the same result.
    registry.texts.push_back(weak_from_this());
    armWobbleFrames();
}

// Takes the present values as both base and last written, so the first adopt() sees no outside
// change. Call it only when the objects are at rest.
void BitmapText::resetWobbleTargets() {
    targets_.clear();
    if (!wobble_) return;
    auto rest = [](DisplayObject& o) { return Swing{o.x, o.y, o.xScale, o.yScale, o.rotation}; };
    if (wobble_->perCharacter) {
        for (auto& c : children())
            targets_.push_back({c, rest(*c), rest(*c)});
    } else {
        targets_.push_back({weak_from_this(), rest(*this), rest(*this)});
    }
}

// Values that other code changed since the last frame are adopted first, so restoring the base
// does not undo them.
void BitmapText::stopWobble() {
    if (!wobble_) return;
    for (auto& target : targets_) {
        auto o = target.object.lock();
        if (!o) continue;
        adopt(o->x, target.written.x, target.base.x);
        adopt(o->y, target.written.y, target.base.y);
        adopt(o->xScale, target.written.xScale, target.base.xScale);
        adopt(o->yScale, target.written.yScale, target.base.yScale);
        adopt(o->rotation, target.written.rotation, target.base.rotation);
        o->x = target.base.x, o->y = target.base.y, o->rotation = target.base.rotation;
        o->xScale = target.base.xScale, o->yScale = target.base.yScale;
    }
    wobble_.reset();
    targets_.clear();
}

// Computes the swing from absolute time and the base, not from the previous frame, so errors do
// not add up. With a frequency of 500, 125 ms is a quarter turn. Requires wobble_ to be set.
void BitmapText::applyWobble(Millis at) {
    const Wobble& w = *wobble_;
    double phase = 2 * std::numbers::pi * double(at) / double(w.frequency);
    for (size_t k = 0; k < targets_.size(); ++k) {
        auto& target = targets_[k];
        auto o = target.object.lock();
        if (!o) continue;
        Swing& base = target.base;
        adopt(o->x, target.written.x, base.x);
        adopt(o->y, target.written.y, base.y);
        adopt(o->xScale, target.written.xScale, base.xScale);
        adopt(o->yScale, target.written.yScale, base.yScale);
        adopt(o->rotation, target.written.rotation, base.rotation);
        // Neighbouring letters swing out of step, and each property a little apart.
        double p = phase + 0.8 * double(k);
        o->x = base.x + w.xRange * std::sin(p);
        o->y = base.y + w.yRange * std::sin(p + 1.7);
        // Scale ranges are fractions of the base scale, while the position and rotation ranges are
        // added. Both scales share one phase offset, so they pulse together.
        o->xScale = base.xScale * (1 + w.xScaleRange * std::sin(p + 0.6));
        o->yScale = base.yScale * (1 + w.yScaleRange * std::sin(p + 0.6));
        o->rotation = base.rotation + w.rotationRange * std::sin(p + 2.9);
        // Read back from the object, so the exact comparison in adopt() fails only if something
        // else wrote to it.
        target.written = {o->x, o->y, o->xScale, o->yScale, o->rotation};
    }
}

void BitmapText::wobbleAll() {
    auto& registry = wobbling();
    Millis at = now();
    auto texts = registry.texts;
    for (auto& weak : texts) {
        // The cast holds because only startWobble adds entries, and it adds BitmapText objects.
        auto text = std::static_pointer_cast<BitmapText>(weak.lock());
        if (text && !text->isRemoved() && text->wobble_) text->applyWobble(at);
    }
    // stopWobble and deleteText leave the registry alone; their entries are dropped here on the
    // next frame.
    std::erase_if(registry.texts, [](const std::weak_ptr<DisplayObject>& weak) {
        auto text = std::static_pointer_cast<BitmapText>(weak.lock());
        return !text || text->isRemoved() || !text->wobble_;
    });
    // Nothing wobbles: no frames are asked for.
    if (registry.texts.empty() && registry.frameListener) {
        runtime().removeEnterFrame(registry.frameListener);
        registry.frameListener = 0;
    }
}

// Queues all tweens at once, each with its own delay. Targets are built from homes_ rather than
// current positions, so a letter that is already displaced still ends in the right place.
void BitmapText::transition(const LetterTransition& transition) {
    const auto& in = transition.in;
    const auto& out = transition.out;
    // The moment the first letter has arrived, from which the delays of the out phase count. Later
    // letters may still be coming in.
    Millis inEnd = in ? in->delay + in->time : 0;
    auto scaleOf = [](const LetterState& s) { return std::max(s.scale, SMALLEST_SCALE); };
    int count = letterCount();
    for (int i = 0; i < count; ++i) {
        auto image = letter(i);
        Point home = homes_[i];
        if (in) {
            // Set at once rather than when the tween begins, so a letter waiting for its delay
            // already stands in its away state.
            image->x = home.x + in->away.dx;
            image->y = home.y + in->away.dy;
            image->alpha = in->away.alpha;
            image->setScale(scaleOf(in->away));
            tweenTo(image, {{{Prop::X, home.x},
                             {Prop::Y, home.y},
                             {Prop::Alpha, 1},
                             {Prop::XScale, 1},
                             {Prop::YScale, 1}},
                            in->time,
                            in->delay + i * in->charDelay,
                            in->easing,
                            {}});
        }
        if (out) {
            double s = scaleOf(out->away);
            tweenTo(image, {{{Prop::X, home.x + out->away.dx},
                             {Prop::Y, home.y + out->away.dy},
                             {Prop::Alpha, out->away.alpha},
                             {Prop::XScale, s},
                             {Prop::YScale, s}},
                            out->time,
                            inEnd + out->delay + i * out->charDelay,
                            out->easing,
                            {}});
        }
    }
    // An empty text counts as one letter, so the completion still comes after the full delay and
    // time.
    int last = std::max(count - 1, 0);
    // For 4 letters with in delay 100, charDelay 50 and time 500, the last arrives at 750. An out
    // phase with the same charDelay and time and no delay counts from 600 and ends at 600 + 150 +
    // 500 = 1250.
    Millis end = in ? in->delay + last * in->charDelay + in->time : 0;
    if (out) end = std::max(end, inEnd + out->delay + last * out->charDelay + out->time);
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    bool deleteWhenDone = transition.deleteWhenDone;
    // Copied, because the callback runs after the caller's transition object may be gone.
    auto onDone = transition.onDone;
    // A clock owned by the text: it ends with the last letter, and never once the text is gone.
    tweenValue(
        0, 1, end, Easing::Linear, {},
        [weak, deleteWhenDone, onDone] {
            auto text = std::static_pointer_cast<BitmapText>(weak.lock());
            // Deletion comes before onDone, so the callback finds the text already removed.
            if (text && deleteWhenDone) text->deleteText();
            if (onDone) onDone();
        },
        0, shared_from_this());
}

// Unlike stopWobble, this does not restore the resting values, since the text leaves the tree
// anyway.
void BitmapText::deleteText() {
    wobble_.reset();
    targets_.clear();
    removeSelf();
}

} // namespace engine::fx
