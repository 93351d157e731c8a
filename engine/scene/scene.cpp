#include "engine/scene/scene.h"

#include "engine/anim/tween.h"
#include "engine/display/stage.h"
#include "engine/platform/console.h"
#include "engine/platform/guard.h"
#include "engine/runtime.h"

#include <algorithm>

namespace engine {

SceneManager& SceneManager::instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = std::move(factory);
}

std::unique_ptr<Scene> SceneManager::make(const std::string& name) {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        consoleLine("scene manager: there is no scene named \"" + name + "\"");
        return nullptr;
    }
    // The factory must return a scene, as the result is used unchecked. Name and view are set only
    // afterwards, so a scene's constructor cannot use them yet.
    auto scene = it->second();
    scene->sceneName = name;
    scene->view = std::make_shared<Group>();
    return scene;
}

void SceneManager::discard(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // exit still finds the view in the tree; destroy runs once it has been taken out.
    guarded("scene exit", [&] { scene->exit(); });
    if (scene->view) scene->view->removeSelf();
    guarded("scene destroy", [&] { scene->destroy(); });
}

std::function<void()> SceneManager::runTransition(Transition effect, Millis time,
                                                  const std::shared_ptr<Group>& incoming,
                                                  const std::shared_ptr<Group>& outgoing,
                                                  std::function<void()> done) {
    if (effect == Transition::None || time <= 0) {
        done();
        return {};
    }
    auto& area = runtime().content();
    double w = area.width + 2 * area.marginX, h = area.height + 2 * area.marginY;
    ++transitions_;
    ++runtime().stage().touchBlocks;
    auto ended = std::make_shared<bool>(false);
    auto finish = [this, done, ended] {
        if (*ended) return;
        *ended = true;
        --transitions_;
        --runtime().stage().touchBlocks;
        done();
        if (resizePending_ && transitions_ == 0) contentChanged();
    };
    auto slide = [&](Prop prop, double from, double to) {
        if (prop == Prop::X)
            incoming->x = from;
        else
            incoming->y = from;
        tweenTo(incoming, {{{prop, 0}}, time, 0, Easing::OutQuad, finish});
        if (outgoing) tweenTo(outgoing, {{{prop, to}}, time, 0, Easing::OutQuad, {}});
    };
    switch (effect) {
    case Transition::Fade:
        incoming->alpha = 0;
        tweenTo(incoming, {{{Prop::Alpha, 1}}, time, 0, Easing::Linear, finish});
        if (outgoing) tweenTo(outgoing, {{{Prop::Alpha, 0}}, time, 0, Easing::Linear, {}});
        break;
    case Transition::SlideLeft:
        slide(Prop::X, w, -w);
        break;
    case Transition::SlideRight:
        slide(Prop::X, -w, w);
        break;
    case Transition::SlideDown:
        slide(Prop::Y, -h, h);
        break;
    case Transition::SlideUp:
        slide(Prop::Y, h, -h);
        break;
    case Transition::ZoomOutInFade: {
        // The old view shrinks away about the centre, then the new one grows in.
        double cx = area.width / 2.0, cy = area.height / 2.0;
        auto zoom = [cx, cy](const std::shared_ptr<Group>& g, double s) {
            g->setScale(s);
            g->x = cx * (1 - s);
            g->y = cy * (1 - s);
        };
        incoming->alpha = 0;
        zoom(incoming, 0.001);
        Weak<Group> in = incoming, out = outgoing;
        if (outgoing)
            tweenValue(
                1, 0.001, time / 2, Easing::InQuad,
                [out, zoom](double s) {
                    if (auto g = out.lock()) zoom(g, s), g->alpha = s;
                },
                {}, 0, outgoing);
        tweenValue(
            0.001, 1, time / 2, Easing::OutQuad,
            [in, zoom](double s) {
                if (auto g = in.lock()) zoom(g, s), g->alpha = s;
            },
            finish, time / 2, incoming);
        break;
    }
    case Transition::None:
        break;
    }
    return finish;
}

bool SceneManager::gotoScene(const std::string& name, const SceneOptions& options) {
    auto next = make(name);
    if (!next) return false;
    // The scene still coming in is entered (and so left in order) before the next one comes.
    if (auto end = std::move(endTransition_)) {
        endTransition_ = nullptr;
        end();
    }
    auto& stage = runtime().stage();
    // An overlay goes with the scene it covered.
    if (overlay_) discard(std::move(overlay_));
    stage.scenes()->insert(next->view);
    Scene* incoming = next.get();
    incoming->createdWith = options.params;
    guarded("scene create", [&] { incoming->create(*incoming->view, options.params); });
    std::unique_ptr<Scene> leaving = std::move(current_);
    if (leaving) previous_ = leaving->sceneName;
    current_ = std::move(next);
    auto outgoingView = leaving ? leaving->view : nullptr;
    // Exit runs when the transition starts, so a leaving screen stops its timers at once.
    if (leaving) guarded("scene exit", [&] { leaving->exit(); });
    auto shared = std::make_shared<std::unique_ptr<Scene>>(std::move(leaving));
    SceneParams params = options.params;
    endTransition_ = runTransition(options.effect, options.time, incoming->view, outgoingView,
                                   [this, shared, incoming, params] {
                                       if (*shared) {
                                           if ((*shared)->view) (*shared)->view->removeSelf();
                                           guarded("scene destroy", [&] { (*shared)->destroy(); });
                                           shared->reset();
                                       }
                                       if (current_.get() == incoming)
                                           guarded("scene enter", [&] { incoming->enter(params); });
                                   });
    return true;
}

bool SceneManager::showOverlay(const std::string& name, const SceneOptions& options) {
    auto next = make(name);
    if (!next) return false;
    if (overlay_) discard(std::move(overlay_));
    auto& stage = runtime().stage();
    stage.overlays()->insert(next->view);
    if (options.isModal) {
        // Swallows every touch that would reach the scene underneath.
        auto& area = runtime().content();
        auto blocker =
            next->view->add<Rect>(area.width + 2 * area.marginX, area.height + 2 * area.marginY);
        blocker->setAnchor(0, 0);
        blocker->x = -area.marginX;
        blocker->y = -area.marginY;
        blocker->alpha = 0;
        blocker->isHitTestable = true;
        blocker->addTouchListener([](TouchEvent&) { return true; });
    }
    Scene* incoming = next.get();
    incoming->createdWith = options.params;
    overlay_ = std::move(next);
    guarded("scene create", [&] { incoming->create(*incoming->view, options.params); });
    SceneParams params = options.params;
    runTransition(options.effect, options.time, incoming->view, nullptr, [this, incoming, params] {
        if (overlay_.get() == incoming) guarded("scene enter", [&] { incoming->enter(params); });
    });
    return true;
}

void SceneManager::hideOverlay(Transition effect, Millis time) {
    if (!overlay_) return;
    // overlay_ is empty from here on, so overlayName() answers "" during the fade and a new
    // overlay may be shown meanwhile. The tween's callback shares ownership, keeping the scene
    // alive until destroy.
    auto leaving = std::make_shared<std::unique_ptr<Scene>>(std::move(overlay_));
    guarded("scene exit", [&] { (*leaving)->exit(); });
    auto view = (*leaving)->view;
    if (effect == Transition::None || time <= 0) {
        view->removeSelf();
        guarded("scene destroy", [&] { (*leaving)->destroy(); });
        return;
    }
    // Any effect other than None fades the overlay out. The fade counts for inTransition() but
    // adds no touch block.
    ++transitions_;
    tweenTo(view, {{{Prop::Alpha, 0}}, time, 0, Easing::Linear, [this, leaving, view] {
                       --transitions_;
                       view->removeSelf();
                       guarded("scene destroy", [&] { (*leaving)->destroy(); });
                   }});
}

void SceneManager::contentChanged() {
    if (inTransition()) {
        resizePending_ = true;
        return;
    }
    resizePending_ = false;
    if (current_ && current_->rebuildsOnResize())
        current_ = rebuild(std::move(current_), *runtime().stage().scenes());
    else if (current_)
        guarded("scene resized", [&] { current_->resized(); });
    // An overlay (with the blocker its showing put under it) is only told.
    if (overlay_) guarded("scene resized", [&] { overlay_->resized(); });
}

std::unique_ptr<Scene> SceneManager::rebuild(std::unique_ptr<Scene> scene, Group& layer) {
    auto fresh = make(scene->sceneName);
    if (!fresh) return scene;
    fresh->createdWith = scene->createdWith;
    const auto& below = layer.children();
    int at = static_cast<int>(std::find(below.begin(), below.end(), scene->view) - below.begin());
    // The old one is left first: what it registered (its back action) is the new one's to set.
    discard(std::move(scene));
    layer.insert(std::min(at, layer.numChildren()), fresh->view);
    Scene* incoming = fresh.get();
    guarded("scene create", [&] { incoming->create(*incoming->view, incoming->createdWith); });
    guarded("scene enter", [&] { incoming->enter(incoming->createdWith); });
    return fresh;
}

std::string SceneManager::currentName() const {
    return current_ ? current_->sceneName : "";
}

std::string SceneManager::overlayName() const {
    return overlay_ ? overlay_->sceneName : "";
}

void SceneManager::reset() {
    factories_.clear();
    current_.reset();
    overlay_.reset();
    previous_.clear();
    endTransition_ = nullptr;
    transitions_ = 0;
    resizePending_ = false;
}

} // namespace engine
