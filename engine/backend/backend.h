#pragma once
// What the runtime needs of a platform: events in, frames out. One backend opens a real SDL
// window; the headless one has no window and draws offscreen only when a capture is asked for.

#include "engine/anim/clock.h"
#include "engine/display/stage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
    enum class Type { None, Touch, Wheel, Key, Text, System, Resize, Quit };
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
    // The desktop's clipboard as UTF-8 text (empty when it holds no text).
    virtual std::string clipboardText() const = 0;
    virtual void setClipboardText(const std::string& text) = 0;
};

std::unique_ptr<Backend> makeSdlBackend(int pixelWidth, int pixelHeight, bool fullscreen,
                                        const std::string& title, std::string& error);
std::unique_ptr<Backend> makeHeadlessBackend(int pixelWidth, int pixelHeight);

} // namespace engine
