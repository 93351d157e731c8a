#pragma once
// The display tree: groups, images, rectangles and texts with position, anchor, scale, rotation,
// alpha, tint and visibility. A display object belongs to its parent group; everyone else holds a
// weak handle, which is empty once the object is removed.

#include "engine/display/matrix.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Group;

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;           // content units
    double xStart = 0, yStart = 0; // where the touch began
    class DisplayObject* target = nullptr;
};

// A touch listener answers whether it handled the event; unhandled events go on to the objects
// below.
using TouchListener = std::function<bool(TouchEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    enum class Kind { Group, Image, Rect, Text };
    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    std::string name;
    double x = 0, y = 0;
    double width = 0, height = 0;
    double anchorX = 0.5, anchorY = 0.5;
    double xScale = 1, yScale = 1;
    double rotation = 0; // degrees, clockwise on screen
    double alpha = 1;
    bool isVisible = true;
    // Touches reach invisible or fully transparent objects only when this is set.
    bool isHitTestable = false;
    Color tint; // multiplies the object's own colours
    // Drawn over the whole physical screen, letterbox bands included, whatever its own size and
    // place say (veils, dim layers, backgrounds), and touched anywhere; everything else is drawn
    // inside the content area only.
    bool coversScreen = false;

    void setScale(double s) { xScale = yScale = s; }
    void setAnchor(double ax, double ay) { anchorX = ax, anchorY = ay; }

    Group* parent() const { return parent_; }
    // Removed objects (and everything in them) are detached from the tree for good.
    bool isRemoved() const;
    void removeSelf();
    void toFront();
    void toBack();

    // A turn of the mouse wheel over the object, in notches (positive: away from the user);
    // answers whether the object took it. Objects that scroll take it.
    virtual bool scrollByWheel(double /*notches*/) { return false; }

    void addTouchListener(TouchListener listener) {
        touchListeners_.push_back(std::move(listener));
    }
    void clearTouchListeners() { touchListeners_.clear(); }
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    bool dispatchTouch(TouchEvent& event);

    // The transform from this object's own frame (origin at its top-left corner for leaves, at
    // its position for groups) to its parent's frame, and to the stage's content frame.
    Matrix localMatrix() const;
    Matrix worldMatrix() const;
    // Whether a point in content units lies on this object (for groups: on a visible child).
    virtual bool contains(Point content) const;
    // The bounds of the object in its parent's frame.
    virtual void localBounds(double& x0, double& y0, double& x1, double& y1) const;

    // Content-frame position of the object's reference point.
    Point contentPosition() const;

  protected:
    friend class Group;
    virtual void markRemoved();
    Kind kind_;
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::vector<TouchListener> touchListeners_;
};

using DisplayRef = std::shared_ptr<DisplayObject>;
template <class T> using Weak = std::weak_ptr<T>;

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) {}

    template <class T, class... Args> std::shared_ptr<T> add(Args&&... args) {
        auto child = std::make_shared<T>(std::forward<Args>(args)...);
        insert(child);
        return child;
    }
    // Appends (on top), or puts at `index` (0 = bottom). A child of another group moves here.
    void insert(const DisplayRef& child);
    void insert(int index, const DisplayRef& child);
    void remove(DisplayObject* child);
    void removeAll();

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayRef>& children() const { return children_; }
    DisplayRef child(int index) const { return children_.at(index); }
    // The first object with that name in this group's subtree, depth first.
    DisplayRef findByName(const std::string& wanted) const;

    bool contains(Point content) const override;
    void localBounds(double& x0, double& y0, double& x1, double& y1) const override;
    // Whether a touch at this point (content units) may reach the group and its children at
    // all; a window onto a larger content admits only its own area.
    virtual bool admitsTouchAt(Point) const { return true; }

    void moveToFront(DisplayObject* child);
    void moveToBack(DisplayObject* child);

  protected:
    void markRemoved() override;

  private:
    std::vector<DisplayRef> children_;
};

class Image : public DisplayObject {
  public:
    Image(std::string imagePath, double w, double h)
        : DisplayObject(Kind::Image), path(std::move(imagePath)) {
        width = w;
        height = h;
    }
    std::string path; // resource-relative, or absolute
    // The part of the picture drawn, in its pixels; a width or height of 0 draws all of it.
    double srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    // Drawn with filtering while it turns. Particles go without: a snowfall spins a hundred and
    // more of them past, and the software renderer's filtered turn costs about half a
    // millisecond a picture, where a stepped edge on something that small and quick is not seen.
    bool filtersTurns = true;
};

class Rect : public DisplayObject {
  public:
    Rect(double w, double h) : DisplayObject(Kind::Rect) {
        width = w;
        height = h;
    }
    Color fill{1, 1, 1, 1};
    Color stroke{0, 0, 0, 1};
    double strokeWidth = 0;
};

enum class TextAlign { Left, Center, Right };

class Text : public DisplayObject {
  public:
    Text(std::string text, std::string font, double size);
    void setText(std::string value);
    const std::string& text() const { return text_; }
    std::string font;
    double fontSize;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    // Wraps at this width in content units when greater than zero.
    double wrapWidth = 0;
    // Measures width and height again after the font, size or wrap width changed.
    void measure();
    // Scales the text down, keeping its proportions, so it is at most `width` wide on its parent.
    void shrinkToFit(double width);

  private:
    std::string text_;
};

// The size in pixels of a picture file (resource-relative or absolute), or nothing when the file
// cannot be read as a picture.
std::optional<std::pair<int, int>> pictureSize(const std::string& path);

// Text metrics come from the backend's font loader; tests without fonts get an estimate.
using TextMeasurer = std::function<void(const Text&, double& w, double& h)>;
void setTextMeasurer(TextMeasurer measurer);

} // namespace engine
