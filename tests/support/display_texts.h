#pragma once
// Reading a screen's words off the display tree.

#include "engine/display/display.h"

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
