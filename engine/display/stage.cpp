#include "engine/display/stage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool reachable(const DisplayObject& o) {
    return o.isVisible && (o.alpha > 0 || o.isHitTestable);
}

// Objects under the point with listeners, topmost first; a group follows its children.
void collectHits(const DisplayRef& object, Point p, std::vector<DisplayRef>& hits) {
    if (!reachable(*object)) return;
    if (object->kind() == DisplayObject::Kind::Group) {
        auto& group = static_cast<Group&>(*object);
        if (!group.admitsTouchAt(p)) return;
        auto children = group.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            collectHits(*it, p, hits);
        if (group.hasTouchListeners() && group.contains(p)) hits.push_back(object);
    } else if (object->hasTouchListeners() && object->contains(p)) {
        hits.push_back(object);
    }
}

} // namespace

ContentArea fitContentArea(int contentWidth, int contentHeight, int pixelWidth, int pixelHeight) {
    ContentArea area;
    area.width = contentWidth;
    area.height = contentHeight;
    area.pixelWidth = pixelWidth;
    area.pixelHeight = pixelHeight;
    // The smaller ratio keeps the whole content visible; spare pixels on the other axis are split
    // evenly between its two sides.
    area.scale = std::min(double(pixelWidth) / contentWidth, double(pixelHeight) / contentHeight);
    area.offsetX = (pixelWidth - contentWidth * area.scale) / 2;
    area.offsetY = (pixelHeight - contentHeight * area.scale) / 2;
    area.marginX = area.offsetX / area.scale;
    area.marginY = area.offsetY / area.scale;
    return area;
}

ContentArea computeContentArea(int pixelWidth, int pixelHeight) {
    int longSide = std::max(pixelWidth, pixelHeight);
    int shortSide = std::max(1, std::min(pixelWidth, pixelHeight));
    int contentShort = 640, contentLong = 960;
    // Compared in whole numbers so that 3:2 screens hit the exact case.
    if (2LL * longSide > 3LL * shortSide) {
        // A 1920 by 1200 screen gives 640 * 1.6 = 1024 units. The small subtraction keeps rounding
        // noise from lifting a whole result to the next unit.
        contentLong = static_cast<int>(std::ceil(640.0 * longSide / shortSide - 1e-9));
    } else if (2LL * longSide < 3LL * shortSide) {
        contentShort = static_cast<int>(std::ceil(960.0 * shortSide / longSide - 1e-9));
    }
    // Landscape: the content width is the long side.
    return fitContentArea(contentLong, contentShort, pixelWidth, pixelHeight);
}

Stage::Stage()
    : root_(std::make_shared<Group>()), scenes_(std::make_shared<Group>()),
      overlays_(std::make_shared<Group>()), top_(std::make_shared<Group>()),
      alerts_(std::make_shared<Group>()) {
    root_->insert(scenes_);
    root_->insert(overlays_);
    root_->insert(top_);
    root_->insert(alerts_);
}

void Stage::setFocus(const DisplayRef& object) {
    focus_ = object;
}

void Stage::touch(TouchPhase phase, double x, double y) {
    // Recorded even while touches are blocked, so later phases still report where the touch began.
    if (phase == TouchPhase::Began) startX_ = x, startY_ = y;
    if (touchBlocks > 0) return;
    TouchEvent event{phase, x, y, startX_, startY_, nullptr};
    if (auto focused = focus_.lock()) {
        if (!focused->isRemoved()) {
            event.target = focused.get();
            focused->dispatchTouch(event);
            return;
        }
        // This same touch then goes on to the hit search.
        focus_.reset();
    }
    std::vector<DisplayRef> hits;
    collectHits(root_, {x, y}, hits);
    for (auto& hit : hits) {
        // A handler called earlier in this loop may have removed the object; the list only keeps
        // it alive.
        if (hit->isRemoved()) continue;
        event.target = hit.get();
        if (hit->dispatchTouch(event)) return;
    }
}

void Stage::wheel(double x, double y, double notches) {
    if (touchBlocks > 0) return;
    std::vector<DisplayRef> hits;
    collectHits(root_, {x, y}, hits);
    for (auto& hit : hits)
        for (DisplayObject* o = hit.get(); o && !o->isRemoved(); o = o->parent())
            if (o->scrollByWheel(notches)) return;
}

} // namespace engine
