#include "engine/backend/backend.h"
#include "engine/backend/canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {

// No window: frames are only counted, and a capture draws the stage with the SDL software
// renderer into an offscreen surface of the physical size.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(const WindowRequest& request)
        : display_{0, 0, std::max(request.pixelWidth, 1920), std::max(request.pixelHeight, 1080)} {
        place_.width = request.pixelWidth;
        place_.height = request.pixelHeight;
        place_.x = (display_.width - place_.width) / 2;
        place_.y = (display_.height - place_.height) / 2;
        place_.fullscreen = request.fullscreen;
    }
    ~HeadlessBackend() override { release(); }

    bool waitEvent(Millis timeout, BackendEvent&) override {
        // Nothing arrives from outside; a real wait keeps an idle headless game off the CPU.
        if (timeout != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout < 0 ? 100 : timeout));
        return false;
    }

    void present(Stage&, const ContentArea&) override {}

    bool capture(Stage& stage, const ContentArea& area, const std::filesystem::path& file,
                 const std::optional<CaptureRegion>& region) override {
        if (!ensureCanvas(area.pixelWidth, area.pixelHeight)) return false;
        return canvas_->capture(stage, area, file, region);
    }

    void forgetPicture(const std::string& path) override {
        if (canvas_) canvas_->forget(path);
    }

    bool isHeadless() const override { return true; }
    // The size of the window it stands for; a full-screen one fills the display.
    std::pair<int, int> pixelSize() const override {
        if (place_.fullscreen) return {display_.width, display_.height};
        return {place_.width, place_.height};
    }

    WindowPlace windowPlace() const override { return place_; }
    void placeWindow(const WindowPlace& place) override { place_ = place; }
    std::vector<DisplayArea> displays() const override { return {display_}; }
    // A clipboard of its own, which a test fills.
    std::string clipboardText() const override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }

  private:
    // The offscreen surface has the screen's current size: a resized screen gets a new one.
    bool ensureCanvas(int width, int height) {
        if (canvas_ && width == canvasWidth_ && height == canvasHeight_) return true;
        release();
        canvasWidth_ = width, canvasHeight_ = height;
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (!TTF_WasInit()) TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return false;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return false;
        canvas_ = std::make_unique<Canvas>(renderer_);
        canvas_->drawTurnedInto(surface_);
        return true;
    }

    void release() {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    DisplayArea display_;
    WindowPlace place_;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    std::string clipboard_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
};

} // namespace

std::unique_ptr<Backend> makeHeadlessBackend(const WindowRequest& request) {
    return std::make_unique<HeadlessBackend>(request);
}

} // namespace engine
