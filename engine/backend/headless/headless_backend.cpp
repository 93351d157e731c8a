#include "engine/backend/backend.h"
#include "engine/backend/canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

// No window: frames are only counted, and a capture draws the stage with the SDL software
// renderer into an offscreen surface of the physical size.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int w, int h) : width_(w), height_(h) {}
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
    std::pair<int, int> pixelSize() const override { return {width_, height_}; }

  private:
    // The offscreen surface has the screen's current size: a resized screen gets a new one.
    bool ensureCanvas(int width, int height) {
        if (canvas_ && width == width_ && height == height_) return true;
        release();
        width_ = width, height_ = height;
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (!TTF_WasInit()) TTF_Init();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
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

    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
};

} // namespace

std::unique_ptr<Backend> makeHeadlessBackend(int pixelWidth, int pixelHeight) {
    return std::make_unique<HeadlessBackend>(pixelWidth, pixelHeight);
}

} // namespace engine
