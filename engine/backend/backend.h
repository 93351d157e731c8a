#pragma once
// What the runtime needs of a platform: events in, frames out. One backend opens a real SDL
// window; the headless one has no window and draws offscreen only when a capture is asked for.

#include "engine/anim/clock.h"
#include "engine/display/stage.h"
#include "engine/platform/window_place.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class SystemEvent { Start, Suspend, Resume, Exit };

struct KeyEvent {
    enum class Phase { Down, Up };
    std::string keyName; // "back" for Escape; letters as typed lower-case; "enter", "up", ...
    Phase phase = Phase::Down;
    bool isShiftDown = false;
    bool isCtrlDown = false;
};

// A rectangle of the content area, in content units.
struct CaptureRegion {
    double x = 0, y = 0, width = 0, height = 0;
};

struct BackendEvent {
    enum class Type { None, Touch, Wheel, Key, Text, System, Resize, Moved, Quit };
    Type type = Type::None;
    TouchPhase phase = TouchPhase::Began;
    double pixelX = 0, pixelY = 0;
    double notches = 0; // of a wheel turn, positive away from the user
    KeyEvent key;
    std::string text; // UTF-8 typed text
    SystemEvent system = SystemEvent::Start;
    int width = 0, height = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Waits up to `timeout` ms (-1: until something happens) for one event.
    virtual bool waitEvent(Millis timeout, BackendEvent& event) = 0;
    virtual void present(Stage& stage, const ContentArea& area) = 0;
    // Draws the stage and writes the frame, or only `region` of it, as PNG or JPEG.
    virtual bool capture(Stage& stage, const ContentArea& area, const std::filesystem::path& file,
                         const std::optional<CaptureRegion>& region) = 0;
    // A picture file changed: the next frame loads it afresh.
    virtual void forgetPicture(const std::string& path) = 0;
    virtual bool isHeadless() const = 0;
    // The drawable size in physical pixels as the window system gives it now.
    virtual std::pair<int, int> pixelSize() const = 0;
    // Whether the screen saver stays off while the game runs.
    virtual void keepScreenAwake(bool) {}
    virtual void startTextInput() {}
    virtual void stopTextInput() {}

    // Where the window stands now (headless: where it was last asked to stand).
    virtual WindowPlace windowPlace() const = 0;
    virtual void placeWindow(const WindowPlace& place) = 0;
    // The displays connected now, the primary first.
    virtual std::vector<DisplayArea> displays() const = 0;
    // The desktop's clipboard as UTF-8 text (empty when it holds no text).
    virtual std::string clipboardText() const = 0;
    virtual void setClipboardText(const std::string& text) = 0;
};

// What a window is opened with.
struct WindowRequest {
    int pixelWidth = 1280, pixelHeight = 720;
    bool fullscreen = false;
    std::string title;
    MinimumSize minimum;
    // A PNG of the window's icon; empty or unreadable: the window system's own.
    std::filesystem::path icon;
};

// The window stays hidden until its first frame, so that a place given before shows at once.
std::unique_ptr<Backend> makeSdlBackend(const WindowRequest& request, std::string& error);
// No window: it stands for one on a single 1920x1080 display (larger when the window is), and
// takes every place it is given as a window manager that honours them would.
std::unique_ptr<Backend> makeHeadlessBackend(const WindowRequest& request);

} // namespace engine
