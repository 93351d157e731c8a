/*
 * Keeps the display tree and its geometry. A group's child list holds the owning references and
 * each child points back to its parent, so inserting and removing change both sides together.
 * Positions are found by multiplying local matrices up the parent chain, and hit tests run a
 * content point back through the inverse. Texts take their size from the installed measurer, or
 * from an estimate when there is none.
 */
#include "engine/display/display.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

TextMeasurer textMeasurer;

// Counts bytes on a single line: 10 bytes at size 20 give 100 by 24.
void estimateText(const Text& text, double& w, double& h) {
    // Without a font loader (pure logic tests) a narrow face's average advance is close enough.
    w = 0.5 * text.fontSize * static_cast<double>(text.text().size());
    h = 1.2 * text.fontSize;
}

} // namespace

// Texts measured earlier keep their size until measure() runs on them again.
void setTextMeasurer(TextMeasurer measurer) {
    textMeasurer = std::move(measurer);
}

bool DisplayObject::isRemoved() const {
    return removed_;
}

void DisplayObject::removeSelf() {
    if (parent_) {
        parent_->remove(this);
    } else {
        markRemoved();
    }
}

void DisplayObject::markRemoved() {
    removed_ = true;
    touchListeners_.clear();
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveToFront(this);
}

void DisplayObject::toBack() {
    if (parent_) parent_->moveToBack(this);
}

bool DisplayObject::dispatchTouch(TouchEvent& event) {
    auto self = shared_from_this(); // a listener may remove the object
    // A copy, so listeners can add or clear listeners while the loop runs.
    auto listeners = touchListeners_;
    for (auto& listener : listeners) {
        // Removal by an earlier listener ends the dispatch as handled.
        if (removed_) return true;
        if (listener(event)) return true;
    }
    return false;
}

Matrix DisplayObject::localMatrix() const {
    Matrix m = Matrix::translate(x, y) * Matrix::rotate(rotation) * Matrix::scale(xScale, yScale);
    // The rightmost step applies first, so the anchor offset is scaled and turned with the object.
    // An unrotated leaf 100 wide with anchorX 0.5, xScale 2 and x 200 has its left edge at 200 - 2
    // * 50 = 100.
    if (kind_ != Kind::Group) m = m * Matrix::translate(-anchorX * width, -anchorY * height);
    return m;
}

Matrix DisplayObject::worldMatrix() const {
    Matrix m = localMatrix();
    for (const Group* g = parent_; g; g = g->parent())
        m = g->localMatrix() * m;
    return m;
}

Point DisplayObject::contentPosition() const {
    Matrix m = Matrix::translate(x, y);
    for (const Group* g = parent_; g; g = g->parent())
        m = g->localMatrix() * m;
    return m.apply({0, 0});
}

bool DisplayObject::contains(Point content) const {
    if (coversScreen) return true;
    Matrix m = worldMatrix();
    // An object scaled to 0 has no inverse and can't be hit.
    if (!m.invertible()) return false;
    Point p = m.inverse().apply(content);
    return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height;
}

void DisplayObject::localBounds(double& x0, double& y0, double& x1, double& y1) const {
    Matrix m = localMatrix();
    // All four corners are needed, since after a rotation any of them may be the outermost.
    Point corners[4] = {m.apply({0, 0}), m.apply({width, 0}), m.apply({0, height}),
                        m.apply({width, height})};
    x0 = y0 = std::numeric_limits<double>::max();
    x1 = y1 = std::numeric_limits<double>::lowest();
    for (auto& p : corners) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
}

void Group::insert(const DisplayRef& child) {
    insert(numChildren(), child);
}

void Group::insert(int index, const DisplayRef& child) {
    if (!child || child.get() == this) return;
    auto keep = child;
    if (child->parent_) {
        auto& siblings = child->parent_->children_;
        std::erase(siblings, child);
    }
    // Clamped after the child has left its old list, which may be this one: with A, B, C,
    // insert(2, A) first leaves B, C and then gives B, C, A.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = this;
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayRef& c) { return c.get() == child; });
    if (it == children_.end()) return;
    DisplayRef keep = *it; // alive until it is marked
    children_.erase(it);
    keep->parent_ = nullptr;
    keep->markRemoved();
}

void Group::removeAll() {
    while (!children_.empty())
        remove(children_.back().get());
}

void Group::markRemoved() {
    DisplayObject::markRemoved();
    // Descendants are flagged and lose their listeners but stay in their groups' lists.
    for (auto& c : children_)
        c->markRemoved();
}

DisplayRef Group::findByName(const std::string& wanted) const {
    for (auto& c : children_) {
        if (c->name == wanted) return c;
        if (c->kind() == Kind::Group)
            if (auto found = static_cast<Group&>(*c).findByName(wanted)) return found;
    }
    return nullptr;
}

bool Group::contains(Point content) const {
    for (auto& c : children_)
        if (c->isVisible && c->contains(content)) return true;
    return false;
}

void Group::localBounds(double& x0, double& y0, double& x1, double& y1) const {
    x0 = y0 = std::numeric_limits<double>::max();
    x1 = y1 = std::numeric_limits<double>::lowest();
    Matrix m = localMatrix();
    // Hidden children count too. Each child's box is boxed again after this group's transform, so
    // with rotations the result can be larger than the tightest fit.
    for (auto& c : children_) {
        double cx0, cy0, cx1, cy1;
        c->localBounds(cx0, cy0, cx1, cy1);
        Point corners[4] = {m.apply({cx0, cy0}), m.apply({cx1, cy0}), m.apply({cx0, cy1}),
                            m.apply({cx1, cy1})};
        for (auto& p : corners) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    // An empty group shrinks to its position, replacing the extreme start values.
    if (children_.empty()) x0 = x1 = x, y0 = y1 = y;
}

void Group::moveToFront(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayRef& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Moves one child to the end and keeps the others' order: B in A, B, C, D gives A, C, D, B.
    std::rotate(it, it + 1, children_.end());
}

void Group::moveToBack(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayRef& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::rotate(children_.begin(), it, it + 1);
}

Text::Text(std::string text, std::string fontName, double size)
    : DisplayObject(Kind::Text), font(std::move(fontName)), fontSize(size), text_(std::move(text)) {
    measure();
}

void Text::setText(std::string value) {
    text_ = std::move(value);
    measure();
}

void Text::measure() {
    if (textMeasurer)
        textMeasurer(*this, width, height);
    else
        estimateText(*this, width, height);
}

void Text::shrinkToFit(double maxWidth) {
    // The absolute value lets mirrored texts shrink too. A width of 300 at xScale 0.5 shows 150;
    // for a maximum of 100 both scales are multiplied by 2/3. Nothing is ever enlarged, and a
    // later setText keeps the reduced scale.
    double shown = width * std::abs(xScale);
    if (shown <= maxWidth || shown <= 0) return;
    double factor = maxWidth / shown;
    xScale *= factor;
    yScale *= factor;
}

} // namespace engine
