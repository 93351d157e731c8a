#pragma once
// The stage: the root of the display tree in content units, its layers, and touch routing with
// touch focus.

#include "engine/display/display.h"

namespace engine {

// The logical content area for a physical screen, letterboxed: content width is the long side.
struct ContentArea {
    int width = 960, height = 640; // content units
    int pixelWidth = 960, pixelHeight = 640;
    double scale = 1;                // physical pixels per content unit
    double offsetX = 0, offsetY = 0; // physical position of the content's top-left corner
    double marginX = 0, marginY = 0; // content units of physical screen beyond each edge
};

ContentArea computeContentArea(int pixelWidth, int pixelHeight);
// Fits an already chosen content area into a (possibly resized) physical screen.
ContentArea fitContentArea(int contentWidth, int contentHeight, int pixelWidth, int pixelHeight);

class Stage {
  public:
    Stage();
    Group& root() { return *root_; }
    // Scene views, then overlay scenes, then what belongs to no scene (loading overlay, message
    // box), then native alerts on top.
    const std::shared_ptr<Group>& scenes() { return scenes_; }
    const std::shared_ptr<Group>& overlays() { return overlays_; }
    const std::shared_ptr<Group>& top() { return top_; }
    const std::shared_ptr<Group>& alerts() { return alerts_; }

    // Routes a touch in content units: to the focused object, else to the objects under the point,
    // topmost first, until one handles it.
    void touch(TouchPhase phase, double x, double y);
    // A wheel turn at a point: the topmost object there that scrolls (or a group holding it)
    // takes it.
    void wheel(double x, double y, double notches);
    void setFocus(const DisplayRef& object);
    DisplayRef focus() const { return focus_.lock(); }
    // While positive, touches are dropped (scene transitions).
    int touchBlocks = 0;

  private:
    std::shared_ptr<Group> root_, scenes_, overlays_, top_, alerts_;
    std::weak_ptr<DisplayObject> focus_;
    double startX_ = 0, startY_ = 0;
};

} // namespace engine
