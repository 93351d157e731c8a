#pragma once
// Reading a screen's words off the display tree.

#include "engine/display/display.h"

#include <algorithm>
#include <vector>

// Every text object under a group, hidden or not, in tree order.
inline void collectTexts(const engine::Group& group, std::vector<const engine::Text*>& out) {
    for (const auto& child : group.children()) {
        if (child->kind() == engine::DisplayObject::Kind::Text)
            out.push_back(static_cast<const engine::Text*>(child.get()));
        else if (child->kind() == engine::DisplayObject::Kind::Group)
            collectTexts(static_cast<const engine::Group&>(*child), out);
    }
}

// Where an object shows, in content units (unrotated objects).
struct ContentBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const ContentBox& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool within(double width, double height) const {
        return x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height;
    }
};
inline ContentBox contentBox(const engine::DisplayObject& object) {
    double x0, y0, x1, y1;
    object.localBounds(x0, y0, x1, y1);
    engine::Point a{x0, y0}, b{x1, y1};
    if (auto* parent = object.parent())
        a = parent->worldMatrix().apply(a), b = parent->worldMatrix().apply(b);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
