#pragma once
// A vertical scroll view: a window of `width` x `height` onto a taller content group. The view's
// position is the window's top-left corner. Dragging
// scrolls it; a released drag glides on and slows down by `friction` each frame; past either end
// it springs back. Children that handle their own touches hand a touch over to the view after a
// vertical move (see handOver).
//
// The canvas has no clipping, so content lying wholly outside the window is hidden while it is
// outside; content crossing the window's edge is drawn whole unless `cullPartial` is set.

#include "engine/anim/clock.h"
#include "engine/anim/tween.h"
#include "engine/display/display.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine::ui {

struct ScrollViewOptions {
    double width = 960, height = 640;
    double scrollHeight = 0;         // the content's height; 0 = the window's height
    double friction = 0.972;         // speed kept per frame of a glide
    std::optional<Color> background; // none = transparent
    // Also hides content crossing the window's edge (except what is taller than the window),
    // for views whose content must never spill over what lies around them.
    bool cullPartial = false;
};

class ScrollView : public Group {
  public:
    // Vertical moves of a child's touch longer than this hand it over.
    static constexpr double HAND_OVER_DISTANCE = 10;

    explicit ScrollView(const ScrollViewOptions& options);

    // Where children go: (0, 0) is the window's top-left corner when not scrolled.
    Group& content() { return *content_; }
    void setScrollHeight(double height);
    void setViewSize(double width, double height);
    // The content's vertical offset: 0 at the top, negative when scrolled down.
    double contentY() const { return content_->y; }
    // Scrolls so the content's y is `offset` (clamped to the range), over `time` ms.
    void scrollTo(double offset, Millis time);
    // For a child's touch listener: on a move of more than HAND_OVER_DISTANCE vertically from
    // where the touch began, the view takes the touch focus and scrolls from then on. Returns
    // whether it took the touch.
    bool handOver(const TouchEvent& event);
    // Stops a glide or a timed scroll; returns whether the content was moving.
    bool stopMoving();
    // A wheel notch throws the content as a quick drag would; notches while it glides add up.
    bool scrollByWheel(double notches) override;
    // Content scrolled out of the window takes no touches: they go to what lies around it.
    bool admitsTouchAt(Point content) const override;
    // Told the content's y whenever it moves (a drag, a glide, the wheel, scrollTo).
    std::function<void(double)> onScroll;

  private:
    bool onTouch(TouchEvent& event);
    void startGlide();
    void stopGlide();
    void glideFrame();
    double lowest() const; // the most negative offset
    void place(double offset);
    void cull();

    ScrollViewOptions options_;
    std::shared_ptr<Rect> back_;
    std::shared_ptr<Group> content_;
    bool dragging_ = false;
    double dragFromY_ = 0, dragFromOffset_ = 0;
    double lastY_ = 0, velocity_ = 0; // units per ms
    Millis lastAt_ = 0, glideAt_ = 0;
    int frameListener_ = 0;
    Tween scrollTween_;
    std::vector<Weak<DisplayObject>> culled_;
};

} // namespace engine::ui
