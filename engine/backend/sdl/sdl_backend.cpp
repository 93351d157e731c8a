#include "engine/backend/backend.h"
#include "engine/backend/canvas.h"
#include "engine/backend/sdl/key_names.h"
#include "engine/backend/sdl/window_lifecycle.h"
#include "engine/platform/console.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Linux lists a GPU's render node here under a name such as renderD128. With the error code, a
// folder that can't be opened gives an empty loop instead of an exception, so the answer is false.
bool hasGpu() {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

class SdlBackend : public Backend {
  public:
    // `normal` is where the window returns to when it leaves full screen.
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, const WindowPlace& normal)
        : window_(window), renderer_(renderer), canvas_(renderer), normal_(normal) {
        rememberNormalPlace();
        SDL_RendererInfo info;
        software_ =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    ~SdlBackend() override {
        if (frame_) SDL_DestroyTexture(frame_);
    }

    // A negative timeout waits until an event comes, and 0 only polls. Longer timeouts are cut to
    // 2^30 ms so that the cast to int can't overflow. False can come before the time is up, when
    // the event taken was one that translate drops.
    bool waitEvent(Millis timeout, BackendEvent& out) override {
        SDL_Event e;
        int got =
            timeout < 0
                ? SDL_WaitEvent(&e)
                : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<Millis>(timeout, 1 << 30)));
        if (!got) return false;
        return translate(e, out);
    }

    void present(Stage& stage, const ContentArea& area) override {
        if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_HIDDEN) SDL_ShowWindow(window_.get());
        drawInto();
        canvas_.draw(stage, area);
        show();
    }

    bool capture(Stage& stage, const ContentArea& area, const std::filesystem::path& file,
                 const std::optional<CaptureRegion>& region) override {
        drawInto();
        bool ok = canvas_.capture(stage, area, file, region);
        show();
        return ok;
    }

    void forgetPicture(const std::string& path) override { canvas_.forget(path); }

    bool isHeadless() const override { return false; }
    std::pair<int, int> pixelSize() const override {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0)
            SDL_GetWindowSize(window_.get(), &w, &h);
        return {w, h};
    }
    void keepScreenAwake(bool awake) override {
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    void startTextInput() override { SDL_StartTextInput(); }
    void stopTextInput() override { SDL_StopTextInput(); }
    std::string clipboardText() const override {
        char* text = SDL_GetClipboardText(); // never null; empty on failure
        std::string held = text ? text : "";
        SDL_free(text);
        return held;
    }
    void setClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

    WindowPlace windowPlace() const override {
        Uint32 flags = SDL_GetWindowFlags(window_.get());
        WindowPlace place = normal_;
        place.fullscreen = flags & SDL_WINDOW_FULLSCREEN;
        place.maximised = flags & SDL_WINDOW_MAXIMIZED;
        return place;
    }

    void placeWindow(const WindowPlace& place) override {
        SDL_Window* window = window_.get();
        SDL_SetWindowFullscreen(window, 0);
        SDL_RestoreWindow(window);
        SDL_SetWindowSize(window, place.width, place.height);
        SDL_SetWindowPosition(window, place.x, place.y);
        normal_ = place;
        if (place.maximised) SDL_MaximizeWindow(window);
        if (place.fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    std::vector<DisplayArea> displays() const override {
        std::vector<DisplayArea> areas;
        int count = SDL_GetNumVideoDisplays();
        for (int k = 0; k < count; ++k) {
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(k, &usable) == 0 && usable.w > 0 && usable.h > 0)
                areas.push_back({usable.x, usable.y, usable.w, usable.h});
        }
        return areas;
    }

  private:
    // The place a full-screen or maximised window goes back to is the last it had as neither.
    void rememberNormalPlace() {
        SDL_Window* window = window_.get();
        if (SDL_GetWindowFlags(window) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
            return;
        SDL_GetWindowPosition(window, &normal_.x, &normal_.y);
        SDL_GetWindowSize(window, &normal_.width, &normal_.height);
    }

    // The canvas draws each frame over the last one, so it draws into something that keeps it:
    // the software renderer's window surface does; an accelerated renderer's back buffer does
    // not, so it draws into a texture of the window's size, copied to the screen each frame.
    void drawInto() {
        if (software_) {
            // The renderer draws into the window's surface (made anew after a resize).
            canvas_.drawTurnedInto(SDL_GetWindowSurface(window_.get()));
            return;
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        int fw = 0, fh = 0;
        if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &fw, &fh);
        if (!frame_ || fw != w || fh != h) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, w, h);
            if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            canvas_.redrawWhole();
        }
        // Without such a texture every frame is drawn whole.
        canvas_.setPartialRedraws(frame_ != nullptr);
        SDL_SetRenderTarget(renderer_.get(), frame_);
    }

    void show() {
        if (!software_) {
            SDL_SetRenderTarget(renderer_.get(), nullptr);
            if (frame_) SDL_RenderCopy(renderer_.get(), frame_, nullptr, nullptr);
            SDL_RenderPresent(renderer_.get());
            return;
        }
        // The window surface is the frame: only what was drawn again goes to the window system
        // (a frame that drew nothing, as after an exposed window, goes whole).
        auto& damage = canvas_.damage();
        if (damage.empty()) {
            SDL_RenderPresent(renderer_.get());
            return;
        }
        rects_.clear();
        for (auto& r : damage)
            rects_.push_back(r.sdl());
        SDL_RenderFlush(renderer_.get());
        SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(), static_cast<int>(rects_.size()));
    }

    bool translate(const SDL_Event& e, BackendEvent& out) {
        switch (e.type) {
        case SDL_QUIT:
            out.type = BackendEvent::Type::Quit;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            out.type = BackendEvent::Type::Touch;
            out.phase = e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended;
            out.pixelX = e.button.x, out.pixelY = e.button.y;
            return true;
        case SDL_MOUSEMOTION:
            if (!(e.motion.state & SDL_BUTTON_LMASK)) return false;
            out.type = BackendEvent::Type::Touch;
            out.phase = TouchPhase::Moved;
            out.pixelX = e.motion.x, out.pixelY = e.motion.y;
            return true;
        case SDL_MOUSEWHEEL: {
            // Over where the pointer is; some systems report the wheel turned the other way.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            out.type = BackendEvent::Type::Wheel;
            out.pixelX = x, out.pixelY = y;
            out.notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            return out.notches != 0;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto key = keyEventFrom(e);
            if (!key) return false;
            out.type = BackendEvent::Type::Key;
            out.key = *key;
            return true;
        }
        case SDL_TEXTINPUT:
            out.type = BackendEvent::Type::Text;
            out.text = e.text.text;
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // What the frame texture held is gone: drawn whole again.
            canvas_.redrawWhole();
            out.type = BackendEvent::Type::Resize;
            SDL_GetWindowSize(window_.get(), &out.width, &out.height);
            return true;
        case SDL_WINDOWEVENT:
            if (auto system = lifecycle_.onWindowEvent(e.window.event)) {
                out.type = BackendEvent::Type::System;
                out.system = *system;
                return true;
            }
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MOVED:
                rememberNormalPlace();
                out.type = BackendEvent::Type::Moved;
                return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                rememberNormalPlace();
                canvas_.redrawWhole(); // a new window surface
                out.type = BackendEvent::Type::Resize;
                out.width = e.window.data1, out.height = e.window.data2;
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
                out.type = BackendEvent::Type::Resize; // redraw what the window lost
                SDL_GetWindowSize(window_.get(), &out.width, &out.height);
                return true;
            default:
                return false;
            }
        default:
            return false;
        }
    }

    // Destroyed in reverse order: the canvas lets its textures go while their renderer still
    // exists (the renderer frees them all when it goes), then the renderer, then its window.
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    };
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    Canvas canvas_;
    bool software_ = false;
    SDL_Texture* frame_ = nullptr; // what an accelerated renderer draws into
    std::vector<SDL_Rect> rects_;
    WindowLifecycle lifecycle_;
    WindowPlace normal_;
};

// The icon drawn small: window systems show it at 16 to 64 pixels, and some refuse a large one.
void setIcon(SDL_Window* window, const std::filesystem::path& file) {
    constexpr int ICON_SIZE = 64;
    if (file.empty()) return;
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (!picture) {
        consoleLine("no window icon: " + std::string(IMG_GetError()));
        return;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, ICON_SIZE, ICON_SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    if (rgba && icon && SDL_SoftStretchLinear(rgba, nullptr, icon, nullptr) == 0)
        SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
}

} // namespace

std::unique_ptr<Backend> makeSdlBackend(const WindowRequest& request, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    // Without a GPU the GL path is a software rasteriser too, and a far heavier one: SDL's own
    // software renderer starts faster and stays small. SDL_RENDER_DRIVER still overrides it.
    bool software = !hasGpu() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                   (request.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Full screen asks the window manager for the whole screen; with no window manager nobody
    // would grow the window, so it is made at the screen's size from the start.
    int pixelWidth = request.pixelWidth, pixelHeight = request.pixelHeight;
    SDL_DisplayMode desktop;
    if (request.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        pixelWidth = desktop.w, pixelHeight = desktop.h;
    SDL_Window* window = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, pixelWidth, pixelHeight, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    if (request.minimum.width > 0 && request.minimum.height > 0)
        SDL_SetWindowMinimumSize(window, request.minimum.width, request.minimum.height);
    setIcon(window, request.icon);
    SDL_Renderer* renderer =
        software
            ? nullptr
            : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // For the benchmarks: which renderer this machine got.
    SDL_RendererInfo info;
    if (std::getenv("BRINDLE_REPORT_RENDERER") && SDL_GetRendererInfo(renderer, &info) == 0)
        consoleLine(std::string("renderer: ") + info.name +
                    (info.flags & SDL_RENDERER_ACCELERATED ? " (accelerated)" : "") +
                    (info.flags & SDL_RENDERER_PRESENTVSYNC ? " (vsync)" : ""));
    // A window opened full screen returns to the size asked, centred on the primary display.
    WindowPlace normal{0, 0, request.pixelWidth, request.pixelHeight};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        normal.x = usable.x + (usable.w - normal.width) / 2;
        normal.y = usable.y + (usable.h - normal.height) / 2;
    }
    return std::make_unique<SdlBackend>(window, renderer, normal);
}

} // namespace engine
