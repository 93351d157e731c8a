#pragma once
// Draws the stage into an SDL renderer (a window's, or the software renderer offscreen), with the
// content letterboxed. Textures and fonts are loaded on first use and cached.

#include "engine/backend/backend.h"
#include "engine/backend/draw_list.h"
#include "engine/display/stage.h"

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

// The part of a texture a quad shows, in texture coordinates (0..1).
struct TexturePart {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class Canvas {
  public:
    explicit Canvas(SDL_Renderer* renderer);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Draws the frame into the renderer's target, which is taken to hold the frame drawn last:
    // only where the frame differs from that one is drawn again, unless told otherwise.
    void draw(Stage& stage, const ContentArea& area);
    // The rectangles the last frame drew (in pixels): the whole screen or the parts that changed,
    // none when nothing did.
    const std::vector<PixelRect>& damage() const { return damage_; }
    // The target lost what it held (a new window surface, a reset device): the next frame is
    // drawn whole.
    void redrawWhole() { redrawWhole_ = true; }
    // Off: every frame is drawn whole.
    void setPartialRedraws(bool on) { partialRedraws_ = on; }
    // The surface a software renderer draws into, which the canvas may then write between the
    // renderer's calls: pictures turned afresh each frame (particles, wobbling letters) are
    // composited into it with pixman, a few times faster than the software renderer turns them.
    // Null (the default) leaves every call to the renderer.
    void drawTurnedInto(SDL_Surface* target) { directTarget_ = target; }
    // Draws, then writes the frame (or the region of it) as PNG or JPEG (by the file's
    // extension). Returns success.
    bool capture(Stage& stage, const ContentArea& area, const std::filesystem::path& file,
                 const std::optional<CaptureRegion>& region = std::nullopt);
    // Lets the picture's textures go, so a changed file is loaded again when next drawn.
    void forget(const std::string& path);
    // The pixel size a picture is held at for drawing, if it is loaded.
    std::optional<std::pair<int, int>> loadedSize(const std::string& path) const;
    // A picture that could not be loaded is tried again after this many frames.
    static constexpr std::uint64_t RETRY_FRAMES = 60;
    // Pictures the last frame did not show are kept for a return up to this many bytes in all,
    // the longest unseen let go first: visiting every screen does not keep every screen's
    // pictures.
    static constexpr std::size_t UNSHOWN_PICTURE_BYTES = 8u << 20;
    // The bytes of decoded pictures held now.
    std::size_t pictureBytes() const;

  private:
    void drawObject(const DisplayObject& object, const Matrix& parent, double alpha, Color tint);
    void drawQuad(SDL_Texture* texture, const Matrix& m, double w, double h, Color color);
    void drawImage(const Image& image, const Matrix& m, double alpha, Color tint);
    void drawRect(const Rect& rect, const Matrix& m, double alpha, Color tint);
    void drawText(const Text& text, const Matrix& m, double alpha, Color tint);
    // The image at about the pixel size it covers: big pictures are scaled down once at load, so
    // memory and drawing follow the window rather than the source files.
    // The picture loaded for drawing at that many pixels (ASIS: at the file's own size).
    SDL_Texture* texture(const std::string& path, double pixelWidth, double pixelHeight);
    static constexpr double ASIS = -1;

    SDL_Renderer* renderer_;
    double pixelScale_ = 0; // physical pixels per content unit of the last frame
    int screenWidth_ = 0, screenHeight_ = 0;
    // The calls of the frame being drawn, and of the frame shown (the one drawn last).
    DrawRecorder recorder_;
    std::vector<DrawCommand> shown_;
    std::vector<PixelRect> damage_;
    bool partialRedraws_ = true, redrawWhole_ = true;
    // Textures let go while a frame is recorded go once it has been drawn.
    bool recording_ = false;
    std::vector<SDL_Texture*> retired_;
    void replay(const PixelRect& area);
    SDL_Surface* directTarget_ = nullptr;
    // Premultiplied copies of the pictures drawn turned into the direct target, by texture; held
    // only while they keep being drawn so (the cards dealt in flight, not the table they make).
    struct Premultiplied {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0; // the frame that last composited it
    };
    std::map<SDL_Texture*, Premultiplied> premultiplied_;
    std::map<SDL_Texture*, std::string> picturePaths_; // the file of each picture's texture
    const Premultiplied* premultiplied(SDL_Texture* texture);
    // Parts of those pictures coloured by a tint (letters of a sheet, each drawn in its caption's
    // colour), by texture, part and colour: a tinted letter turned afresh each frame is then
    // composited in one pass.
    std::map<std::tuple<SDL_Texture*, int, int, int, int, std::uint32_t>, Premultiplied>
        tintedParts_;
    const Premultiplied* tintedPart(SDL_Texture* texture, const Premultiplied& whole,
                                    const SDL_Rect& part, SDL_Color tint);
    // Draws a turned copy into the direct target within `clip`; answers whether it did.
    bool compositeTurned(const DrawCommand& call, const PixelRect& clip);
    SDL_Texture* made(SDL_Texture* texture);
    void drop(SDL_Texture* texture);
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        double factorX = 1, factorY = 1; // loaded size over the file's size
        SDL_Texture* tinted = nullptr;   // a copy coloured by `tint`
        SDL_Color tint{255, 255, 255, 255};
        int lastAlpha = -1;         // the strength it was last drawn at
        std::uint64_t baseUsed = 0; // the frame the untinted picture was last needed
        std::uint64_t shownAt = 0;  // the frame that last drew it
        int sourceW = 0, sourceH = 0;
        bool opaque = false;        // the file has no alpha channel
        std::uint64_t failedAt = 0; // the frame its load last failed
    };
    std::map<std::string, TextureEntry> textures_;
    void load(const std::string& path, TextureEntry& entry,
              const std::function<std::pair<double, double>(int, int)>& factors);
    // The picture file decoded and scaled as `load` loads it.
    SDL_Surface* decode(const std::string& path, TextureEntry& entry,
                        const std::function<std::pair<double, double>(int, int)>& factors);
    // The untinted picture, loaded again if it was let go.
    SDL_Texture* base(const std::string& path, TextureEntry& entry);
    SDL_Texture* tinted(const std::string& path, TextureEntry& entry, SDL_Color c);
    void destroyTexture(TextureEntry& entry);
    void forgetPictures();
    void releaseUnshownPictures();
    // A turned picture's own turned copy, by the picture drawn.
    struct TurnedEntry {
        SDL_Texture* source = nullptr; // what it was turned from
        SDL_Texture* texture = nullptr;
        TexturePart part;
        double degrees = 0, scale = 0;
        float pivotX = 0, pivotY = 0; // where the picture's origin lies in the copy
        SDL_Color color{255, 255, 255, 255};
        std::uint64_t lastFrame = 0;
    };
    std::map<const Image*, TurnedEntry> turned_;
    bool drawTurned(const Image& image, SDL_Texture* texture, const Matrix& m, SDL_Color c,
                    TexturePart part);
    bool turnCopy(TurnedEntry& e, const Image& image, SDL_Texture* texture, const Matrix& m);
    // Text textures by (font, pixel size, wrap, align, text); dropped when unused for a while.
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastFrame = 0;
    };
    std::map<std::tuple<std::string, int, int, int, std::string>, TextEntry> texts_;
    std::uint64_t frame_ = 0;
};

// Opens fonts by file name from the resource folder's fonts/ (falling back to a system face) and
// measures texts with them; shared by the canvas and the text measurer.
_TTF_Font* openFont(const std::string& name, int pixelSize);
void installFontMeasurer();

// Resolves an image path: absolute, or relative to the resource folder.
std::filesystem::path resolveResource(const std::string& path);

} // namespace engine
