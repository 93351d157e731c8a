#pragma once
// The engine's event loop: one thread, everything delivered in the order it arrives. A frame is
// presented only when the display tree looks different from the frame shown last, and at most
// once per display refresh however many events arrive; otherwise the loop sleeps until the next
// event or timer.

#include "engine/anim/clock.h"
#include "engine/backend/backend.h"
#include "engine/display/stage.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RuntimeOptions {
    bool headless = false;
    int pixelWidth = 1280, pixelHeight = 720;
    bool fullscreen = false;
    std::string title = "Brindle";
    // A real window is never made smaller than this.
    MinimumSize minimum = {};
    // A PNG of the window's icon.
    std::filesystem::path icon = {};
};

using KeyListener = std::function<bool(const KeyEvent&)>;
using SystemEventHandler = std::function<void(SystemEvent)>;

class Runtime {
  public:
    static Runtime& instance();

    // Opens the backend (a window, or none) and fixes the content area. Resets the clock, timers,
    // tweens and the display tree, so a test may start afresh. Returns false with `error` set.
    bool start(const RuntimeOptions& options, std::string& error);
    void shutdown();
    bool isStarted() const { return backend_ != nullptr; }
    bool isHeadless() const;

    Stage& stage() { return *stage_; }
    const ContentArea& content() const { return content_; }
    // Told whenever the window's size changes: the content keeps its size, the margins follow
    // the window.
    void setContentHandler(std::function<void(const ContentArea&)> handler) {
        contentHandler_ = std::move(handler);
    }

    void setSystemEventHandler(SystemEventHandler handler) { systemHandler_ = std::move(handler); }

    // Where the window stands on the desktop, and the displays it may stand on.
    WindowPlace windowPlace() const;
    std::vector<DisplayArea> displays() const;
    // Puts the window there (headless: records it, and the content follows its size).
    void placeWindow(const WindowPlace& place);
    // Told whenever the window moves or resizes, with where it stands then.
    void setWindowPlaceHandler(std::function<void(const WindowPlace&)> handler) {
        placeHandler_ = std::move(handler);
    }

    int addKeyListener(KeyListener listener);
    void removeKeyListener(int id);
    // Called once per frame while registered; keeps frames coming.
    int addEnterFrame(std::function<void()> listener);
    void removeEnterFrame(int id);
    // Text typed while text input is on (the focused text field receives it).
    void setTextInputHandler(std::function<void(const std::string&)> handler);
    void setTextInput(bool on);

    // The desktop's clipboard (the headless backend keeps one of its own for tests).
    std::string clipboardText() const;
    void setClipboardText(const std::string& text);

    // The device's idle timer: off keeps the screen from sleeping while the game runs.
    void keepScreenAwake(bool awake);

    // Something may have changed that the next frame must show.
    void invalidate() { dirty_ = true; }

    // Delivers the start event, then runs until requestExit; returns the exit code.
    int run();
    void requestExit(int code = 0);
    bool exitRequested() const { return exitRequested_; }

    // Direct control, for tests and tools on the virtual clock.
    void advance(Millis ms);
    void sendSystemEvent(SystemEvent event);
    void touch(TouchPhase phase, double x, double y);
    void tap(double x, double y);
    // The mouse wheel turned by `notches` (positive: away from the user) over (x, y).
    void wheel(double x, double y, double notches);
    bool key(const std::string& name, KeyEvent::Phase phase, bool shift = false, bool ctrl = false);
    // The whole screen, or only a region of the content area.
    bool capture(const std::filesystem::path& file,
                 const std::optional<CaptureRegion>& region = std::nullopt);
    // A picture file was written anew: it is loaded again when next drawn.
    void forgetPicture(const std::string& path);
    // The window resized to this many physical pixels, as the window system reports it.
    void resize(int pixelWidth, int pixelHeight);
    // The window system moved the window (the player dragged it), and says so.
    void moveWindow(int x, int y);
    // An event as the backend reports it.
    void deliver(const BackendEvent& event) { handle(event); }
    // Frames presented (the headless backend presents nothing but counts them all the same),
    // screen captures included.
    std::uint64_t framesDrawn() const { return framesDrawn_; }

  private:
    Runtime();
    // Runs timers and frames up to `until` on the virtual clock, or whatever is due now.
    void runDue(Millis until);
    // Presents a frame if one may have changed, its refresh has come, and it looks different
    // from the frame shown last.
    void presentIfDue(Millis at);
    void drawFrame();
    bool animating() const;
    void frame(Millis at);
    void handle(const BackendEvent& event);
    // The content keeps its size in a window of this many pixels; the margins follow.
    void fitWindow(int pixelWidth, int pixelHeight);
    // Tells the place handler where the window stands now.
    void tellPlace();
    Millis nextWake() const;

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Stage> stage_;
    ContentArea content_;
    std::function<void(const ContentArea&)> contentHandler_;
    SystemEventHandler systemHandler_;
    std::function<void(const WindowPlace&)> placeHandler_;
    std::map<int, KeyListener> keyListeners_;
    std::map<int, std::function<void()>> enterFrame_;
    std::function<void(const std::string&)> textHandler_;
    int nextId_ = 1;
    bool dirty_ = true;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    double nextFrameAt_ = 0;
    // The refresh from which the next frame may be presented.
    Millis nextPresentAt_ = 0;
    // The window lost its pixels or a picture changed under its name: the next frame is presented
    // even if the tree looks the same.
    bool mustPresent_ = true;
    std::string shownLook_, look_;
    std::uint64_t framesDrawn_ = 0;
};

inline Runtime& runtime() {
    return Runtime::instance();
}

} // namespace engine
