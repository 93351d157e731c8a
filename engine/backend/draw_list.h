#pragma once
// A frame as the list of renderer calls that draw it, in order, each with the pixels it may touch.
// Two frames whose lists hold the same calls draw the same pixels, so comparing this frame's list
// with the last one's finds exactly where the screen changed: the damage, redrawn alone (clipped
// to it, over the last frame kept in the target) to give the frame a full redraw would.

#include <SDL_blendmode.h>
#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Pixels from (x0, y0) up to but not including (x1, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool contains(const PixelRect& o) const {
        return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    PixelRect meet(const PixelRect& o) const;  // the part in both
    PixelRect unite(const PixelRect& o) const; // the smallest rectangle holding both
    SDL_Rect sdl() const { return {x0, y0, x1 - x0, y1 - y0}; }
    bool operator==(const PixelRect&) const = default;
};

struct DrawCommand {
    enum class Op : std::uint8_t { Fill, Copy, CopyTurned, Triangles };
    Op op = Op::Fill;
    bool nearest = false; // turned without filtering
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color color{255, 255, 255, 255}; // the fill's colour, or the texture's colour and alpha
    SDL_Texture* texture = nullptr;      // for drawing only: a pointer may be reused
    std::uint64_t textureSerial = 0;     // which texture, for comparing: never reused
    SDL_Rect src{};
    SDL_FRect dst{};
    double degrees = 0; // clockwise about dst's top-left corner
    SDL_Vertex vertices[4]{};
    PixelRect bounds; // every pixel the call may write lies in here

    // Whether the call, clipped to a rectangle that cuts through it, writes there exactly the
    // pixels it writes unclipped. A scaled copy does not (the renderer scales only the part it
    // keeps, from a source rectangle rounded anew), nor do triangles, which the renderer may turn
    // into such a copy.
    bool exactWhenCut() const;
    // Whether both draw the same pixels wherever they are drawn.
    bool sameAs(const DrawCommand& o) const;
};

// Sets `bounds` from the call itself, kept within `clip`.
void settleBounds(DrawCommand& command, const PixelRect& clip);

// Collects the calls of a frame, each clipped as the object that makes it is.
class DrawRecorder {
  public:
    // A new frame: no calls yet, drawn within `screen`.
    void begin(const PixelRect& screen);
    // Adds the call, drawing with `texture` (none for a fill) as the texture is set up now; a
    // call that would write no pixel is left out.
    void add(DrawCommand command, SDL_Texture* texture = nullptr);
    // Textures get their serials when they are made and lose them when they go.
    void adopt(SDL_Texture* texture);
    void release(SDL_Texture* texture);

    std::vector<DrawCommand> calls;
    const PixelRect& screen() const { return screen_; }

  private:
    PixelRect screen_;
    std::unordered_map<const SDL_Texture*, std::uint64_t> serials_;
    std::uint64_t nextSerial_ = 0;
};

// The rectangles of `screen` to redraw so that `after` drawn there over the pixels of `before`
// gives what `after` draws whole: every call that came, went, changed or changed places with
// another. They do not overlap, and each holds whole every call of `after` that is not exact when
// cut and that it meets. Few: neighbours are merged, and damage over most of the screen is the
// whole screen.
std::vector<PixelRect> damageBetween(const std::vector<DrawCommand>& before,
                                     const std::vector<DrawCommand>& after,
                                     const PixelRect& screen);

} // namespace engine
