#include "engine/ui/scroll_view.h"

#include "engine/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr double FRAME_MS = 1000.0 / 60;
// The speed a wheel notch throws the content at, in units per ms (with the usual friction, the
// glide of one notch covers about a hundred units).
constexpr double WHEEL_SPEED = 0.18;

} // namespace

ScrollView::ScrollView(const ScrollViewOptions& options) : options_(options) {
    if (options_.scrollHeight <= 0) options_.scrollHeight = options_.height;
    back_ = add<Rect>(options_.width, options_.height);
    back_->setAnchor(0, 0);
    if (options_.background) {
        back_->fill = *options_.background;
    } else {
        back_->alpha = 0;
        back_->isHitTestable = true; // the empty parts of the view still scroll it
    }
    content_ = add<Group>();
    addTouchListener([this](TouchEvent& event) { return onTouch(event); });
}

void ScrollView::setScrollHeight(double contentHeight) {
    options_.scrollHeight = std::max(contentHeight, 0.0);
    place(content_->y);
}

void ScrollView::setViewSize(double viewWidth, double viewHeight) {
    options_.width = back_->width = viewWidth;
    options_.height = back_->height = viewHeight;
    place(std::clamp(content_->y, lowest(), 0.0));
}

double ScrollView::lowest() const {
    // A window of 640 over content of 1000 gives -360. Content shorter than the window gives 0, so
    // it has no range to scroll.
    return std::min(0.0, options_.height - options_.scrollHeight);
}

void ScrollView::place(double offset) {
    content_->y = offset;
    cull();
    runtime().invalidate();
    if (onScroll) onScroll(offset);
}

void ScrollView::cull() {
    std::erase_if(culled_, [](const Weak<DisplayObject>& hidden) { return hidden.expired(); });
    for (auto& child : content_->children()) {
        double x0, y0, x1, y1;
        child->localBounds(x0, y0, x1, y1);
        const double top = y0 + content_->y, bottom = y1 + content_->y;
        // With a window of 640 and an offset of -100, a child from 80 to 140 lies at -20 to 40:
        // cullPartial hides it, the plain rule shows it. A child taller than the window always
        // uses the plain rule, as it could never fit whole and would stay hidden.
        const bool outside = options_.cullPartial && bottom - top <= options_.height
                                 ? top < 0 || bottom > options_.height
                                 : bottom < 0 || top > options_.height;
        auto hidden = std::find_if(culled_.begin(), culled_.end(),
                                   [&](const Weak<DisplayObject>& w) { return w.lock() == child; });
        // Only what the view itself hid is shown again.
        if (outside && hidden == culled_.end() && child->isVisible) {
            child->isVisible = false;
            culled_.push_back(child);
        } else if (!outside && hidden != culled_.end()) {
            child->isVisible = true;
            culled_.erase(hidden);
        }
    }
}

void ScrollView::scrollTo(double offset, Millis time) {
    stopMoving();
    offset = std::clamp(offset, lowest(), 0.0);
    if (time <= 0) return place(offset);
    scrollTween_ = tweenValue(
        content_->y, offset, time, Easing::OutQuad, [this](double at) { place(at); }, {}, 0,
        shared_from_this());
}

bool ScrollView::stopMoving() {
    // Read before the two calls below, which clear what it looks at.
    const bool moving = frameListener_ != 0 || scrollTween_.isActive();
    stopGlide();
    scrollTween_.cancel();
    return moving;
}

bool ScrollView::scrollByWheel(double notches) {
    if (lowest() >= 0 || dragging_) return false; // nothing to scroll, or a finger holds it
    scrollTween_.cancel();
    const double speed = notches * WHEEL_SPEED;
    const bool sameWay = frameListener_ != 0 && velocity_ * speed > 0;
    velocity_ = (sameWay ? velocity_ : 0) + speed;
    startGlide();
    return true;
}

bool ScrollView::admitsTouchAt(Point content) const {
    Point local = worldMatrix().inverse().apply(content);
    return local.x >= 0 && local.x <= options_.width && local.y >= 0 && local.y <= options_.height;
}

bool ScrollView::handOver(const TouchEvent& event) {
    if (event.phase != TouchPhase::Moved || std::abs(event.y - event.yStart) <= HAND_OVER_DISTANCE)
        return false;
    runtime().stage().setFocus(shared_from_this());
    // The touch is replayed as a press where it began, followed by the present move, so the
    // content catches up with the way already travelled. A touch from 300 to 288 moves it by -12
    // at once.
    TouchEvent began = event;
    began.phase = TouchPhase::Began;
    began.y = event.yStart;
    onTouch(began);
    TouchEvent moved = event;
    onTouch(moved);
    return true;
}

bool ScrollView::onTouch(TouchEvent& event) {
    Stage& stage = runtime().stage();
    const Millis at = now();
    switch (event.phase) {
    case TouchPhase::Began:
        stopMoving();
        stage.setFocus(shared_from_this());
        dragging_ = true;
        dragFromY_ = lastY_ = event.y;
        dragFromOffset_ = content_->y;
        velocity_ = 0;
        lastAt_ = at;
        break;
    case TouchPhase::Moved: {
        if (!dragging_) break;
        double offset = dragFromOffset_ + event.y - dragFromY_;
        // Past either end the content follows the finger at half speed.
        if (offset > 0) offset /= 2;
        // With a lowest offset of -360, a drag to -400 shows the content at -380.
        if (offset < lowest()) offset = lowest() + (offset - lowest()) / 2;
        // Two moves within the same millisecond keep the earlier speed, which avoids a division by
        // zero.
        if (at > lastAt_) velocity_ = (event.y - lastY_) / double(at - lastAt_);
        lastY_ = event.y;
        lastAt_ = at;
        place(offset);
        break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!dragging_) break;
        dragging_ = false;
        if (stage.focus().get() == this) stage.setFocus(nullptr);
        // A finger that rested before lifting throws nothing.
        if (at - lastAt_ > 100) velocity_ = 0;
        // Needed even at zero speed, since content left beyond an end must still spring back.
        // Within the range such a glide ends on its first frame.
        startGlide();
        break;
    }
    return true;
}

void ScrollView::startGlide() {
    if (frameListener_) return;
    glideAt_ = now();
    // The listener ends itself when the view is gone, so the view never outlives it in the loop.
    auto id = std::make_shared<int>(0);
    // The loop holds the view only weakly, so a glide does not keep it alive. The id is shared
    // because the listener needs it to remove itself, yet it is known only once addEnterFrame
    // returns.
    Weak<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    *id = frameListener_ = runtime().addEnterFrame([weak, id] {
        auto view = weak.lock();
        if (view && !view->isRemoved()) return view->glideFrame();
        runtime().removeEnterFrame(*id);
    });
}

void ScrollView::stopGlide() {
    if (frameListener_) runtime().removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

void ScrollView::glideFrame() {
    const Millis at = now();
    // Elapsed time in sixtieths of a second, so the glide slows alike at any frame rate: a gap of
    // 33.3 ms counts as 2 frames and multiplies the speed by friction twice.
    const double frames = std::max(0.0, (at - glideAt_) / FRAME_MS);
    glideAt_ = at;
    double offset = content_->y + velocity_ * frames * FRAME_MS;
    velocity_ *= std::pow(options_.friction, frames);
    // Beyond an end, the content springs back; the glide ends when it rests.
    const double target = std::clamp(offset, lowest(), 0.0);
    if (target != offset) {
        // The throw is dropped and the overshoot shrinks to 0.8 of itself per frame: 50 becomes
        // 40, then 32. Below half a unit it snaps to the end, so that the exact comparison that
        // stops the glide can come true.
        velocity_ = 0;
        offset = target + (offset - target) * std::pow(0.8, frames);
        if (std::abs(offset - target) < 0.5) offset = target;
    }
    place(offset);
    if (std::abs(velocity_) < 0.01 && offset == target) stopGlide();
}

} // namespace engine::ui
