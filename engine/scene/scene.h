#pragma once
// The scene manager: go to a scene with a transition, overlays above it, remove scenes, the current
// and previous names. A scene's view is discarded whenever another scene takes over.

#include "engine/anim/clock.h"
#include "engine/display/display.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

enum class Transition { None, Fade, SlideLeft, SlideRight, SlideDown, SlideUp, ZoomOutInFade };

using SceneParams = std::map<std::string, std::any>;

template <class T> T param(const SceneParams& params, const std::string& key, T fallback) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    if (auto* value = std::any_cast<T>(&it->second)) return *value;
    return fallback;
}

class Scene {
  public:
    virtual ~Scene() = default;
    // Builds the view; the view is already in the tree.
    virtual void create(Group& view, const SceneParams& params) = 0;
    // The scene is on screen (its transition has ended).
    virtual void enter(const SceneParams&) {}
    // Another scene takes over (called before the view is discarded).
    virtual void exit() {}
    virtual void destroy() {}
    // The window changed shape, so the margins beyond the content did: a scene whose layout
    // holds nothing worth keeping is built anew in place (left, created and entered again with
    // the same parameters); any other is told, to move what it anchors to the window's edges.
    virtual bool rebuildsOnResize() const { return false; }
    virtual void resized() {}

    std::shared_ptr<Group> view;
    std::string sceneName;
    SceneParams createdWith; // the parameters it was created with
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

struct SceneOptions {
    Transition effect = Transition::None;
    Millis time = 0;
    SceneParams params;
    bool isModal = true; // overlays only
};

class SceneManager {
  public:
    static SceneManager& instance();

    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const { return factories_.count(name) != 0; }
    // Refuses an unknown name with one console line; the current screen stays.
    bool gotoScene(const std::string& name, const SceneOptions& options = {});
    bool showOverlay(const std::string& name, const SceneOptions& options = {});
    void hideOverlay(Transition effect = Transition::None, Millis time = 0);
    // Scenes not on screen hold nothing: their views are discarded when another scene takes over,
    // so "remove every other scene" has nothing left to do.
    void removeHidden() {}
    std::string currentName() const;
    std::string previousName() const { return previous_; }
    std::string overlayName() const;
    Scene* current() const { return current_.get(); }
    bool inTransition() const { return transitions_ > 0; }
    // The content area's margins changed: the current scene follows (see
    // Scene::rebuildsOnResize) and the overlay is told, once a running transition has ended.
    void contentChanged();
    // Forgets every scene, and what was registered, without running their steps (a fresh start
    // in tests; start-up registers the game's scenes again).
    void reset();

  private:
    std::unique_ptr<Scene> make(const std::string& name);
    void discard(std::unique_ptr<Scene> scene);
    // Builds the scene anew in the place of the old one; returns the new one.
    std::unique_ptr<Scene> rebuild(std::unique_ptr<Scene> scene, Group& layer);
    // Answers the transition's end, which runs once whichever way it comes.
    std::function<void()> runTransition(Transition effect, Millis time,
                                        const std::shared_ptr<Group>& incoming,
                                        const std::shared_ptr<Group>& outgoing,
                                        std::function<void()> done);

    std::map<std::string, SceneFactory> factories_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> overlay_;
    std::string previous_;
    int transitions_ = 0;
    bool resizePending_ = false;
    // Ends the scene transition still running, if any: a new scene that comes before the last
    // one's fade has ended takes over its tweens, so that transition would never end by itself.
    std::function<void()> endTransition_;
};

inline SceneManager& scenes() {
    return SceneManager::instance();
}

} // namespace engine
