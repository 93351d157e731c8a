#include "engine/runtime.h"

#include "engine/anim/timer.h"
#include "engine/anim/tween.h"
#include "engine/audio/audio.h"
#include "engine/backend/canvas.h"
#include "engine/display/appearance.h"
#include "engine/net/http.h"
#include "engine/platform/console.h"
#include "engine/platform/guard.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>

namespace engine {
namespace {

constexpr Millis FRAMES_PER_SECOND = 60;
constexpr double FRAME_MS = 1000.0 / FRAMES_PER_SECOND;

// Written by the signal handler and polled by run(). A volatile sig_atomic_t is a type that a
// handler may portably write, so the handler does nothing but set it.
volatile std::sig_atomic_t terminateSignal = 0;

// For the start-up benchmark: the wall-clock moment the window first shows a frame.
void reportFirstFrame() {
    if (!std::getenv("BRINDLE_REPORT_FIRST_FRAME")) return;
    auto epoch = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    consoleLine("first frame at " + std::to_string(epoch) + " us");
}
void onTerminate(int) {
    terminateSignal = 1;
}

} // namespace

Runtime& Runtime::instance() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() : stage_(std::make_unique<Stage>()) {}

bool Runtime::start(const RuntimeOptions& options, std::string& error) {
    shutdown();
    // A restart forgets the timers, so nothing may be left waiting on one.
    cancelAllHttpRequests();
    audio().close();
    useVirtualClock(options.headless);
    timers().clear();
    tweens().clear();
    stage_ = std::make_unique<Stage>();
    keyListeners_.clear();
    enterFrame_.clear();
    exitRequested_ = false;
    exitCode_ = 0;
    framesDrawn_ = 0;
    WindowRequest request{options.pixelWidth, options.pixelHeight, options.fullscreen,
                          options.title,      options.minimum,     options.icon};
    if (options.headless) {
        backend_ = makeHeadlessBackend(request);
    } else {
        backend_ = makeSdlBackend(request, error);
        if (!backend_) return false;
    }
    // Laid out for the size the window really got (full screen: the screen's), not the one asked.
    auto [pixelWidth, pixelHeight] = backend_->pixelSize();
    content_ = pixelWidth > 0 && pixelHeight > 0
                   ? computeContentArea(pixelWidth, pixelHeight)
                   : computeContentArea(options.pixelWidth, options.pixelHeight);
    contentHandler_ = {};
    placeHandler_ = {};
    installFontMeasurer();
    // A window hears SIGTERM and SIGINT from SDL as a quit event; headless has only this.
    if (options.headless) {
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGINT, onTerminate);
    }
    nextFrameAt_ = double(now());
    nextPresentAt_ = 0;
    dirty_ = mustPresent_ = true;
    shownLook_.clear();
    return true;
}

void Runtime::shutdown() {
    backend_.reset();
}

bool Runtime::isHeadless() const {
    return !backend_ || backend_->isHeadless();
}

// Key and enter-frame listeners draw ids from the same counter. Ids only grow, so map order is
// registration order, which key() relies on when it walks backwards.
int Runtime::addKeyListener(KeyListener listener) {
    keyListeners_[nextId_] = std::move(listener);
    return nextId_++;
}

void Runtime::removeKeyListener(int id) {
    keyListeners_.erase(id);
}

int Runtime::addEnterFrame(std::function<void()> listener) {
    enterFrame_[nextId_] = std::move(listener);
    return nextId_++;
}

void Runtime::removeEnterFrame(int id) {
    enterFrame_.erase(id);
}

void Runtime::setTextInputHandler(std::function<void(const std::string&)> handler) {
    textHandler_ = std::move(handler);
}

void Runtime::setTextInput(bool on) {
    if (!backend_) return;
    on ? backend_->startTextInput() : backend_->stopTextInput();
}

void Runtime::requestExit(int code) {
    exitRequested_ = true;
    exitCode_ = code;
}

bool Runtime::animating() const {
    return tweens().busy() || !enterFrame_.empty();
}

void Runtime::frame(Millis at) {
    tweens().update(at);
    // Iterates over a copy, so a listener may add or remove listeners safely. The count check
    // skips one that an earlier listener removed during this frame; one added now first runs in
    // the next frame.
    auto listeners = enterFrame_;
    for (auto& [id, listener] : listeners)
        if (enterFrame_.count(id)) guarded("enterFrame", listener);
    dirty_ = true;
}

Millis Runtime::nextWake() const {
    Millis wake = timers().nextDue();
    auto include = [&wake](double at) {
        Millis due = static_cast<Millis>(std::ceil(at));
        wake = wake < 0 ? due : std::min(wake, due);
    };
    if (animating()) include(nextFrameAt_);
    // A frame held back for its refresh is due at once when that refresh has passed.
    if (dirty_) include(double(std::max(nextPresentAt_, now())));
    return wake;
}

void Runtime::runDue(Millis until) {
    for (;;) {
        Millis wake = nextWake();
        if (wake < 0 || wake > until) break;
        if (isVirtualClock()) setVirtualNow(wake);
        Millis t = now();
        if (timers().fireDue(t)) dirty_ = true;
        if (animating() && t >= static_cast<Millis>(std::ceil(nextFrameAt_))) {
            frame(t);
            while (nextFrameAt_ <= t)
                nextFrameAt_ += FRAME_MS;
        } else if (!animating()) {
            // Frames resume on the next frame boundary after an idle spell.
            nextFrameAt_ = std::max(nextFrameAt_, std::floor(t / FRAME_MS) * FRAME_MS + FRAME_MS);
        }
        if (exitRequested_) return;
        presentIfDue(t);
    }
    if (isVirtualClock()) setVirtualNow(until);
}

void Runtime::advance(Millis ms) {
    Millis until = now() + std::max<Millis>(ms, 0);
    runDue(until);
}

void Runtime::handle(const BackendEvent& event) {
    dirty_ = true;
    // A resize, or an exposed window that lost what it showed.
    if (event.type == BackendEvent::Type::Resize) mustPresent_ = true;
    switch (event.type) {
    case BackendEvent::Type::Touch:
        touch(event.phase, (event.pixelX - content_.offsetX) / content_.scale,
              (event.pixelY - content_.offsetY) / content_.scale);
        break;
    case BackendEvent::Type::Wheel:
        wheel((event.pixelX - content_.offsetX) / content_.scale,
              (event.pixelY - content_.offsetY) / content_.scale, event.notches);
        break;
    case BackendEvent::Type::Key:
        key(event.key.keyName, event.key.phase, event.key.isShiftDown, event.key.isCtrlDown);
        break;
    case BackendEvent::Type::Text:
        if (textHandler_) guarded("text input", [&] { textHandler_(event.text); });
        break;
    case BackendEvent::Type::System:
        sendSystemEvent(event.system);
        break;
    case BackendEvent::Type::Resize:
        fitWindow(event.width, event.height);
        tellPlace();
        break;
    case BackendEvent::Type::Moved:
        tellPlace();
        break;
    case BackendEvent::Type::Quit:
        requestExit(0);
        break;
    case BackendEvent::Type::None:
        break;
    }
}

WindowPlace Runtime::windowPlace() const {
    return backend_ ? backend_->windowPlace() : WindowPlace{};
}

std::vector<DisplayArea> Runtime::displays() const {
    return backend_ ? backend_->displays() : std::vector<DisplayArea>{};
}

void Runtime::placeWindow(const WindowPlace& place) {
    if (!backend_) return;
    backend_->placeWindow(place);
    // A real window reports its new size when the window system has given it; nothing reports
    // for the headless one.
    if (backend_->isHeadless()) {
        auto [width, height] = backend_->pixelSize();
        resize(width, height);
    }
}

void Runtime::tellPlace() {
    if (placeHandler_ && backend_)
        guarded("window place", [&] { placeHandler_(backend_->windowPlace()); });
}

std::string Runtime::clipboardText() const {
    return backend_ ? backend_->clipboardText() : std::string();
}

void Runtime::setClipboardText(const std::string& text) {
    if (backend_) backend_->setClipboardText(text);
}

void Runtime::keepScreenAwake(bool awake) {
    if (backend_) backend_->keepScreenAwake(awake);
}

void Runtime::fitWindow(int pixelWidth, int pixelHeight) {
    // An empty size is ignored and the last usable area stays, which also keeps a zero out of the
    // scale computation.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    // An unchanged size stops here, so the content handler hears only of real changes.
    if (pixelWidth == content_.pixelWidth && pixelHeight == content_.pixelHeight) return;
    content_ = fitContentArea(content_.width, content_.height, pixelWidth, pixelHeight);
    if (contentHandler_) guarded("content area", [&] { contentHandler_(content_); });
}

void Runtime::presentIfDue(Millis at) {
    if (!dirty_ || at < nextPresentAt_) return;
    dirty_ = false;
    describeAppearance(*stage_, content_, look_);
    if (!mustPresent_ && look_ == shownLook_) return;
    std::swap(look_, shownLook_);
    mustPresent_ = false;
    drawFrame();
    // One frame per refresh: the next may come from the next refresh on (counted in whole
    // refreshes, so that rounding never lets two into one).
    Millis refresh = at * FRAMES_PER_SECOND / 1000 + 1;
    nextPresentAt_ = (refresh * 1000 + FRAMES_PER_SECOND - 1) / FRAMES_PER_SECOND;
}

void Runtime::drawFrame() {
    if (!backend_->isHeadless()) {
        backend_->present(*stage_, content_);
        if (framesDrawn_ == 0) reportFirstFrame();
    }
    ++framesDrawn_;
}

int Runtime::run() {
    // The window shows its first (empty) frame at once, as a launch screen would, before the
    // start-up work of the game (sound device, database, first scene) runs.
    if (!backend_->isHeadless()) presentIfDue(now());
    sendSystemEvent(SystemEvent::Start);
    while (!exitRequested_) {
        if (terminateSignal) requestExit(0);
        runDue(now());
        if (exitRequested_) break;
        Millis wake = nextWake();
        if (isVirtualClock() && wake >= 0) {
            // Headless: jump straight to the next thing that is due.
            setVirtualNow(wake);
            continue;
        }
        Millis timeout = wake < 0 ? -1 : std::max<Millis>(0, wake - now());
        BackendEvent event;
        if (backend_->waitEvent(timeout, event)) handle(event);
        // Drain whatever else is queued before the next frame.
        while (backend_->waitEvent(0, event))
            handle(event);
    }
    sendSystemEvent(SystemEvent::Exit);
    return exitCode_;
}

void Runtime::sendSystemEvent(SystemEvent event) {
    dirty_ = true;
    if (systemHandler_) guarded("system event", [&] { systemHandler_(event); });
}

void Runtime::touch(TouchPhase phase, double x, double y) {
    dirty_ = true;
    guarded("touch", [&] { stage_->touch(phase, x, y); });
}

void Runtime::wheel(double x, double y, double notches) {
    dirty_ = true;
    guarded("wheel", [&] { stage_->wheel(x, y, notches); });
}

void Runtime::tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
}

bool Runtime::key(const std::string& name, KeyEvent::Phase phase, bool shift, bool ctrl) {
    dirty_ = true;
    KeyEvent event{name, phase, shift, ctrl};
    bool handled = false;
    // The listener registered last is asked first.
    auto listeners = keyListeners_;
    for (auto it = listeners.rbegin(); it != listeners.rend() && !handled; ++it)
        guarded("key", [&] { handled = it->second(event); });
    return handled;
}

void Runtime::resize(int pixelWidth, int pixelHeight) {
    // The headless backend stands for the window: it has the size the window system gave.
    if (backend_ && backend_->isHeadless()) {
        WindowPlace place = backend_->windowPlace();
        if (!place.fullscreen) {
            place.width = pixelWidth, place.height = pixelHeight;
            backend_->placeWindow(place);
        }
    }
    BackendEvent event;
    event.type = BackendEvent::Type::Resize;
    event.width = pixelWidth, event.height = pixelHeight;
    handle(event);
}

void Runtime::moveWindow(int x, int y) {
    if (backend_ && backend_->isHeadless()) {
        WindowPlace place = backend_->windowPlace();
        place.x = x, place.y = y;
        backend_->placeWindow(place);
    }
    BackendEvent event;
    event.type = BackendEvent::Type::Moved;
    handle(event);
}

bool Runtime::capture(const std::filesystem::path& file,
                      const std::optional<CaptureRegion>& region) {
    if (!backend_) return false;
    ++framesDrawn_;
    // The window shows what was captured.
    describeAppearance(*stage_, content_, shownLook_);
    return backend_->capture(*stage_, content_, file, region);
}

void Runtime::forgetPicture(const std::string& path) {
    if (backend_) backend_->forgetPicture(path);
    mustPresent_ = true;
    invalidate();
}

} // namespace engine
