#include "app/pressable.h"

#include "engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Pressable {
    std::weak_ptr<engine::DisplayObject> object;
    SoundHandle sound;
    std::function<void()> action;
    std::function<bool()> ignored;
};

constexpr double RING_MARGIN = 6;
constexpr engine::Color RING_COLOUR{1, 0.82, 0.25, 1};

std::vector<Pressable>& pressables() {
    static std::vector<Pressable> all;
    return all;
}

struct Ring {
    std::weak_ptr<engine::DisplayObject> on;
    std::weak_ptr<engine::Rect> frame;
};
Ring ring;

void hideRing() {
    if (auto frame = ring.frame.lock()) frame->removeSelf();
    ring = {};
}

bool within(const engine::DisplayObject& object, const engine::Group& group) {
    for (const engine::DisplayObject* at = &object; at; at = at->parent())
        if (at == &group) return true;
    return false;
}

// On the stage, shown along its whole chain, and with its centre on the screen (a panel moved
// off the screen keeps its buttons out of reach).
bool showing(const engine::DisplayObject& object) {
    if (object.isRemoved()) return false;
    engine::Stage& stage = engine::runtime().stage();
    for (const engine::DisplayObject* at = &object; at; at = at->parent())
        if (!at->isVisible || at->alpha <= 0) return false;
    if (!within(object, stage.root())) return false;
    engine::Point at = object.contentPosition();
    const engine::ContentArea& area = engine::runtime().content();
    return at.x >= 0 && at.y >= 0 && at.x <= area.width && at.y <= area.height;
}

// The open window on top, if any: only what lies in it is reachable then.
const engine::DisplayObject* openWindow() {
    const auto& top = engine::runtime().stage().top();
    for (auto it = top->children().rbegin(); it != top->children().rend(); ++it)
        if ((*it)->kind() == engine::DisplayObject::Kind::Group && (*it)->isVisible &&
            !(*it)->isRemoved())
            return it->get();
    return nullptr;
}

// The reachable pressables, top to bottom and left to right.
std::vector<Pressable> reachable() {
    const auto& all = pressables();
    const engine::DisplayObject* window = openWindow();
    std::vector<Pressable> found;
    for (const auto& p : all) {
        auto object = p.object.lock();
        if (!object || !showing(*object)) continue;
        if (window && !within(*object, static_cast<const engine::Group&>(*window))) continue;
        found.push_back(p);
    }
    std::stable_sort(found.begin(), found.end(), [](const Pressable& a, const Pressable& b) {
        engine::Point pa = a.object.lock()->contentPosition(),
                      pb = b.object.lock()->contentPosition();
        if (std::abs(pa.y - pb.y) > 1) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return found;
}

void showRing(const std::shared_ptr<engine::DisplayObject>& object) {
    hideRing();
    engine::Group* parent = object->parent();
    if (!parent) return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    object->localBounds(x0, y0, x1, y1);
    auto frame =
        std::make_shared<engine::Rect>(x1 - x0 + 2 * RING_MARGIN, y1 - y0 + 2 * RING_MARGIN);
    frame->name = "focusRing";
    frame->x = (x0 + x1) / 2;
    frame->y = (y0 + y1) / 2;
    frame->fill = {0, 0, 0, 0};
    frame->stroke = RING_COLOUR;
    frame->strokeWidth = 5;
    parent->insert(frame);
    ring = {object, frame};
    engine::runtime().invalidate();
}

} // namespace

bool pressableKeyHandler(const engine::KeyEvent& event) {
    const std::string& key = event.keyName;
    bool walking = key == "tab";
    bool pressing = (key == "enter" || key == "space") && !ring.on.expired();
    if (!walking && !pressing) return false;
    if (event.phase != engine::KeyEvent::Phase::Down) return true;
    auto found = reachable();
    auto on = ring.on.lock();
    auto at = std::find_if(found.begin(), found.end(),
                           [&](const Pressable& p) { return p.object.lock() == on; });
    if (pressing) {
        if (at == found.end()) {
            hideRing();
            return false;
        }
        if (at->ignored && at->ignored()) return true;
        // A copy: the action may remove the object and its entry.
        Pressable pressed = *at;
        playSound(pressed.sound);
        pressed.action();
        return true;
    }
    if (found.empty()) {
        hideRing();
        return false;
    }
    int count = static_cast<int>(found.size());
    int index =
        at == found.end()
            ? (event.isShiftDown ? count - 1 : 0)
            : (static_cast<int>(at - found.begin()) + (event.isShiftDown ? count - 1 : 1)) % count;
    showRing(found[index].object.lock());
    return true;
}

void makePressable(engine::DisplayObject& object, const SoundHandle& sound,
                   std::function<void()> action, std::function<bool()> ignored, PressFeel feel) {
    engine::DisplayObject* self = &object; // the listener lives in the object
    // Screens come and go: the entries of objects gone are dropped as new ones come.
    std::erase_if(pressables(), [](const Pressable& p) { return p.object.expired(); });
    pressables().push_back({object.weak_from_this(), sound, action, ignored});
    object.addTouchListener([self, sound, action, ignored, feel](engine::TouchEvent& event) {
        engine::Stage& stage = engine::runtime().stage();
        bool focused = stage.focus().get() == self;
        switch (event.phase) {
        case engine::TouchPhase::Began:
            hideRing();
            if (ignored && ignored()) return true;
            if (feel.shrinks) self->setScale(0.95);
            if (feel.toFront) self->toFront();
            stage.setFocus(self->shared_from_this());
            playSound(sound);
            return true;
        case engine::TouchPhase::Moved:
            return focused;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (!focused) return false;
            if (feel.shrinks) self->setScale(1);
            stage.setFocus(nullptr);
            if (event.phase == engine::TouchPhase::Ended && action) action();
            return true;
        }
        return false;
    });
}
