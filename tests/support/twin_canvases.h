#pragma once
// Two software canvases given the same frames: one draws each frame only where it changed, over
// the frame before, the other draws every frame whole. Whatever the frames, their pixels must be
// the same.

#include "engine/backend/canvas.h"
#include "engine/display/stage.h"

#include <SDL.h>

#include <memory>
#include <string>

class TwinCanvases {
  public:
    TwinCanvases(int width, int height)
        : whole_(width, height, false), partial_(width, height, true) {}

    // Draws the frame on both; answers where their pixels first differ ("" when nowhere) and
    // how many do.
    std::string draw(engine::Stage& stage, const engine::ContentArea& area) {
        whole_.canvas->draw(stage, area);
        partial_.canvas->draw(stage, area);
        int differing = 0, firstX = 0, firstY = 0;
        for (int y = 0; y < area.pixelHeight; ++y) {
            for (int x = 0; x < area.pixelWidth; ++x) {
                if (whole_.pixel(x, y) == partial_.pixel(x, y)) continue;
                if (differing++ == 0) firstX = x, firstY = y;
            }
        }
        if (differing == 0) return "";
        return std::to_string(differing) + " pixels differ, the first at " +
               std::to_string(firstX) + "," + std::to_string(firstY);
    }
    const engine::Canvas& partial() const { return *partial_.canvas; }

  private:
    struct Screen {
        Screen(int width, int height, bool partialRedraws) {
            surface =
                SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
            canvas = std::make_unique<engine::Canvas>(renderer);
            canvas->setPartialRedraws(partialRedraws);
            canvas->drawTurnedInto(surface);
        }
        ~Screen() {
            canvas.reset();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        Uint32 pixel(int x, int y) const {
            return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        }
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<engine::Canvas> canvas;
    };
    Screen whole_, partial_;
};
