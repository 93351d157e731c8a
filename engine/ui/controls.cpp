/*
 * Builds a label, a switch and a slider from display objects. The switch and the slider each keep
 * one state value, and show() moves and colours their parts to match it. A touch changes the
 * value, calls show() and then reports through onChange, while the public setters stop after
 * show(). Each constructor makes its parts before it first calls show(), which dereferences them.
 */
#include "engine/ui/controls.h"

#include "engine/anim/tween.h"
#include "engine/runtime.h"
#include "engine/ui/press.h"
#include "engine/ui/theme.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::shared_ptr<Text> makeLabel(Group& parent, double x, double y, const LabelOptions& options) {
    auto label = parent.add<Text>(options.text, theme().font, theme().widgetSize * options.scale);
    label->color = options.color;
    label->align = options.align;
    // The anchor follows the alignment, so a label that is neither left nor right aligned has x at
    // its middle.
    label->anchorX = options.align == TextAlign::Left    ? 0
                     : options.align == TextAlign::Right ? 1
                                                         : 0.5;
    label->x = x;
    label->y = y;
    return label;
}

Switch::Switch(double rowWidth, bool on, double scale) : on_(on) {
    const Theme& t = theme();
    const double trackHeight = t.widgetSize * scale * 1.6;
    trackWidth_ = trackHeight * 2.1;
    // The whole width takes touches, so the row is easy to hit.
    auto area = add<Rect>(rowWidth, trackHeight);
    area->anchorX = 0;
    // Invisible, yet still hit-testable through the flag below.
    area->alpha = 0;
    area->isHitTestable = true;
    track_ = add<Rect>(trackWidth_, trackHeight);
    track_->anchorX = 0;
    track_->stroke = t.edge;
    track_->strokeWidth = std::max(1.0, 2 * scale);
    knob_ = add<Rect>(trackHeight - 6 * scale, trackHeight - 6 * scale);
    knob_->fill = t.text;
    state_ = add<Text>("", boldFontOrRegular(), t.widgetSize * scale);
    state_->anchorX = 0;
    state_->x = trackWidth_ + 12 * scale;
    show();
    // There is no held effect, so the first callback is empty. The state changes before onChange
    // runs, so isOn() already gives the new value inside it.
    attachPress(*this, {{}, [this] {
                            setOn(!on_);
                            if (theme().playClick) theme().playClick();
                            if (onChange) onChange(on_);
                        }});
}

void Switch::setOn(bool on) {
    on_ = on;
    show();
}

void Switch::show() {
    const Theme& t = theme();
    // The knob's centre stays half a track height from either end: a track 32 high and 67.2 wide
    // puts it at 16 when off and 51.2 when on.
    const double knobX = on_ ? trackWidth_ - track_->height / 2 : track_->height / 2;
    // A quick second toggle would otherwise leave two tweens pulling the knob to different ends.
    cancelTweensOf(knob_.get());
    tweenTo(knob_, {{{Prop::X, knobX}}, 120, 0, Easing::OutQuad, {}});
    track_->fill = on_ ? Color{0.20, 0.62, 0.30, 1} : t.track;
    state_->setText(on_ ? "ON" : "OFF");
    state_->color = on_ ? t.accent : t.text;
    runtime().invalidate();
}

// snap() reads options_, so options_ must stay declared before value_ in the class: members are
// initialised in that order.
Slider::Slider(const SliderOptions& options) : options_(options), value_(snap(options.value)) {
    const Theme& t = theme();
    const double s = options.scale, thick = 8 * s, knobSize = t.widgetSize * s * 1.5;
    const double len = options.length;
    // The touch area runs half a knob past each end, so the knob can be gripped there too. A
    // length of 300 with a knob of 30 covers -15 to 315.
    auto hit = add<Rect>(options.vertical ? knobSize * 1.6 : len + knobSize,
                         options.vertical ? len + knobSize : knobSize * 1.6);
    hit->setAnchor(options.vertical ? 0.5 : 0, options.vertical ? 0 : 0.5);
    hit->x = options.vertical ? 0 : -knobSize / 2;
    hit->y = options.vertical ? -knobSize / 2 : 0;
    hit->alpha = 0;
    hit->isHitTestable = true;
    auto track = add<Rect>(options.vertical ? thick : len, options.vertical ? len : thick);
    track->setAnchor(options.vertical ? 0.5 : 0, options.vertical ? 0 : 0.5);
    track->fill = t.track;
    track->stroke = t.edge;
    track->strokeWidth = std::max(1.0, s);
    fill_ = add<Rect>(thick, thick);
    fill_->setAnchor(options.vertical ? 0.5 : 0, options.vertical ? 0 : 0.5);
    fill_->fill = t.accent;
    knob_ = add<Group>();
    auto ring = knob_->add<Rect>(knobSize, knobSize);
    ring->fill = t.edge;
    auto core = knob_->add<Rect>(knobSize * 0.6, knobSize * 0.6);
    core->fill = t.text;
    show();
    Slider* self = this;
    // The slider takes the focus on the first touch, so a drag goes on when the finger leaves it,
    // and events that come without the focus are swallowed. The last position is followed before
    // the focus is given up. shared_from_this() needs the slider to be owned by a shared_ptr.
    addTouchListener([self](TouchEvent& event) {
        Stage& stage = runtime().stage();
        if (event.phase == TouchPhase::Began) stage.setFocus(self->shared_from_this());
        if (stage.focus().get() != self) return true;
        self->follow(event);
        if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled)
            stage.setFocus(nullptr);
        return true;
    });
}

// Steps count from the minimum, not from zero. With a range of 10 to 95 and a step of 10, 93 gives
// 90, while 95 rounds up to 100 and the second clamp brings it back to 95. A step of 0 or less
// leaves the value continuous, and a minimum above the maximum is accepted.
double Slider::snap(double value) const {
    const auto& o = options_;
    double lo = std::min(o.minimum, o.maximum), hi = std::max(o.minimum, o.maximum);
    value = std::clamp(value, lo, hi);
    if (o.step > 0)
        value = std::clamp(o.minimum + std::round((value - o.minimum) / o.step) * o.step, lo, hi);
    return value;
}

void Slider::setValue(double value) {
    value_ = snap(value);
    show();
}

void Slider::show() {
    const auto& o = options_;
    const double span = o.maximum - o.minimum;
    // An empty range puts the knob at the start instead of dividing by zero. With a range of -50
    // to 50 and a length of 300, the value 0 lands at 150.
    const double at = span != 0 ? (value_ - o.minimum) / span * o.length : 0;
    if (o.vertical) {
        fill_->height = at;
        knob_->x = 0, knob_->y = at;
    } else {
        fill_->width = at;
        knob_->x = at, knob_->y = 0;
    }
    runtime().invalidate();
}

// The inverse world matrix brings the touch into the slider's own space, so position, scale and
// rotation of its parents are accounted for. At 100 of 300 on a range of 0 to 10 with step 1, the
// raw 3.33 becomes 3. Comparing snapped values means that movement within one step neither redraws
// nor calls onChange.
void Slider::follow(const TouchEvent& event) {
    const auto& o = options_;
    Point local = worldMatrix().inverse().apply({event.x, event.y});
    double along = std::clamp((o.vertical ? local.y : local.x) / o.length, 0.0, 1.0);
    double value = snap(o.minimum + along * (o.maximum - o.minimum));
    if (value == value_) return;
    value_ = value;
    show();
    if (onChange) onChange(value_);
}

} // namespace engine::ui
