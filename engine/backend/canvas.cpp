#include "engine/backend/canvas.h"

#include "engine/backend/font_fallback.h"
#include "engine/platform/bounded_file.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Open fonts live for the whole run; the cache is never torn down, so nothing is closed after
// SDL_ttf has shut down at exit.
std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static auto* cache = new std::map<std::pair<std::string, int>, TTF_Font*>;
    return *cache;
}

// A font file's bytes, read once and kept with the fonts made from them: a face opened from a file
// holds a descriptor for as long as it lives, one for every size drawn (a text growing in a tween
// passes through dozens), until the descriptors run out and pictures no longer open.
const std::string* fontBytes(const std::filesystem::path& file) {
    static auto* files = new std::map<std::filesystem::path, std::optional<std::string>>;
    auto [it, added] = files->try_emplace(file);
    if (added) {
        auto read = readBoundedFile(file, FONT_LIMIT);
        if (read) it->second = std::move(read.bytes);
    }
    return it->second ? &*it->second : nullptr;
}

TTF_Font* openFontFile(const std::filesystem::path& file, int pixelSize) {
    const std::string* bytes = fontBytes(file);
    if (!bytes) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    return source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
}

int wrappedAlign(TextAlign align) {
    return align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
           : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                       : TTF_WRAPPED_ALIGN_CENTER;
}

const char* const fallbackFonts[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

SDL_Color toSdl(Color c, double alpha) {
    auto channel = [](double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The part of the texture in its own pixels; empty when the texture cannot be read.
SDL_Rect sourceRect(SDL_Texture* texture, const TexturePart& part) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return {};
    return {int(std::lround(part.u0 * tw)), int(std::lround(part.v0 * th)),
            int(std::lround((part.u1 - part.u0) * tw)), int(std::lround((part.v1 - part.v0) * th))};
}

// An upright quad (no rotation, skew or mirroring) is copied as a rectangle, and at the
// texture's own size when it is within a pixel of it: the software renderer copies that many times
// faster than it scales, or rasterises two textured triangles.
bool recordUpright(DrawRecorder& out, SDL_Texture* texture, const Matrix& m, double w, double h,
                   SDL_Color c, TexturePart part) {
    constexpr double tilt = 1e-9;
    if (std::abs(m.b) > tilt || std::abs(m.c) > tilt || m.a <= 0 || m.d <= 0) return false;
    DrawCommand call;
    call.color = c;
    call.dst = {float(m.tx), float(m.ty), float(w * m.a), float(h * m.d)};
    if (!texture) {
        call.op = DrawCommand::Op::Fill;
        out.add(call);
        return true;
    }
    call.op = DrawCommand::Op::Copy;
    call.src = sourceRect(texture, part);
    if (call.src.w <= 0 || call.src.h <= 0) return true;
    SDL_FRect& dst = call.dst;
    if (std::abs(dst.w - call.src.w) < 1 && std::abs(dst.h - call.src.h) < 1) {
        dst = {std::round(dst.x), std::round(dst.y), float(call.src.w), float(call.src.h)};
    }
    out.add(call, texture);
    return true;
}

// A transform that only turns and scales alike both ways: by how much.
struct Turn {
    double scale, degrees;
};

std::optional<Turn> turnOf(const Matrix& m) {
    constexpr double skew = 1e-6;
    double scale = std::hypot(m.a, m.b);
    if (scale <= 0 || std::abs(m.a - m.d) > skew * scale || std::abs(m.b + m.c) > skew * scale)
        return std::nullopt;
    return Turn{scale, std::atan2(m.b, m.a) * 180 / M_PI};
}

// A picture turned by an angle at one scale both ways is copied turned: for the software renderer
// that costs about half as much as two textured triangles.
bool recordTurned(DrawRecorder& out, SDL_Texture* texture, const Matrix& m, double w, double h,
                  SDL_Color c, TexturePart part, bool filtered) {
    auto turn = turnOf(m);
    if (!texture || !turn) return false;
    DrawCommand call;
    call.op = DrawCommand::Op::CopyTurned;
    call.src = sourceRect(texture, part);
    if (call.src.w <= 0 || call.src.h <= 0) return true;
    call.dst = {float(m.tx), float(m.ty), float(w * turn->scale), float(h * turn->scale)};
    call.degrees = turn->degrees;
    call.color = c;
    call.nearest = !filtered;
    out.add(call, texture);
    return true;
}

void recordQuad(DrawRecorder& out, SDL_Texture* texture, const Matrix& m, double w, double h,
                Color color, TexturePart part, bool filteredTurn = true) {
    SDL_Color c = toSdl(color, 1);
    if (c.a == 0) return;
    if (recordUpright(out, texture, m, w, h, c, part)) return;
    if (recordTurned(out, texture, m, w, h, c, part, filteredTurn)) return;
    // Triangles take their colour from the vertices alone.
    DrawCommand call;
    call.op = DrawCommand::Op::Triangles;
    Point p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    const float uv[4][2] = {
        {part.u0, part.v0}, {part.u1, part.v0}, {part.u1, part.v1}, {part.u0, part.v1}};
    for (int i = 0; i < 4; ++i) {
        call.vertices[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
        call.vertices[i].color = c;
        call.vertices[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    out.add(call, texture);
}

// Makes one recorded call. The texture is set up for it here: a texture's colour, blend and
// scale mode are shared by every call that draws it.
void replayCall(SDL_Renderer* renderer, const DrawCommand& call) {
    SDL_Texture* texture = call.texture;
    SDL_Color c =
        call.op == DrawCommand::Op::Triangles ? SDL_Color{255, 255, 255, 255} : call.color;
    if (texture) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_SetTextureBlendMode(texture, call.blend);
    }
    switch (call.op) {
    case DrawCommand::Op::Fill:
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &call.dst);
        break;
    case DrawCommand::Op::Copy:
        SDL_RenderCopyF(renderer, texture, &call.src, &call.dst);
        break;
    case DrawCommand::Op::CopyTurned: {
        SDL_FPoint pivot{0, 0};
        if (call.nearest) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_RenderCopyExF(renderer, texture, &call.src, &call.dst, call.degrees, &pivot,
                          SDL_FLIP_NONE);
        if (call.nearest) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        break;
    }
    case DrawCommand::Op::Triangles: {
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, call.vertices, 4, indices, 6);
        break;
    }
    }
}

// An image's source rectangle (in the picture file's pixels) as texture coordinates, whatever
// size the texture was loaded at.
TexturePart sourcePart(const Image& image, int sourceW, int sourceH) {
    if (sourceW <= 0 || sourceH <= 0) return {};
    return {float(image.srcX / sourceW), float(image.srcY / sourceH),
            float((image.srcX + image.srcW) / sourceW), float((image.srcY + image.srcH) / sourceH)};
}

} // namespace

std::filesystem::path resolveResource(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return p;
    return folderPath(Folder::Resource) / p;
}

TTF_Font* openFont(const std::string& name, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    pixelSize = std::max(pixelSize, 1);
    auto key = std::make_pair(name, pixelSize);
    auto& cache = fonts();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TTF_Font* font = openFontFile(resolveResource("fonts/" + name), pixelSize);
    for (const char* fallback : fallbackFonts) {
        if (font) break;
        font = openFontFile(fallback, pixelSize);
    }
    cache[key] = font;
    return font;
}

namespace {

TTF_Font* openFaceFile(const FaceFile& face, int pixelSize) {
    auto key = std::make_pair(face.path + "#" + std::to_string(face.index), pixelSize);
    auto& cache = fonts();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    return cache[key] = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
}

// The text's own face, or where that lacks one of its letters, an installed face that has them
// all: a letter is never left out.
TTF_Font* faceFor(const Text& text, int pixelSize) {
    TTF_Font* own = openFont(text.font, pixelSize);
    if (!own) return nullptr;
    std::vector<char32_t> letters = codePoints(text.text());
    std::erase_if(letters, [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t'; });
    const bool complete = std::all_of(letters.begin(), letters.end(), [own](char32_t c) {
        return TTF_GlyphIsProvided32(own, static_cast<Uint32>(c)) != 0;
    });
    if (complete) return own;
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    auto face = fallbackFace(letters);
    TTF_Font* other = face ? openFaceFile(*face, std::max(pixelSize, 1)) : nullptr;
    return other ? other : own;
}

bool breaksLines(const Text& text, int wrap) {
    return wrap > 0 || text.text().find('\n') != std::string::npos;
}

// White lines, broken at `wrap` pixels when it is above 0, and at every line break.
SDL_Surface* renderText(TTF_Font* font, const Text& text, int wrap) {
    if (!breaksLines(text, wrap))
        return TTF_RenderUTF8_Blended(font, text.text().c_str(), {255, 255, 255, 255});
    TTF_SetFontWrappedAlign(font, wrappedAlign(text.align));
    return TTF_RenderUTF8_Blended_Wrapped(font, text.text().c_str(), {255, 255, 255, 255},
                                          static_cast<Uint32>(std::max(wrap, 0)));
}

} // namespace

void installFontMeasurer() {
    setTextMeasurer([](const Text& text, double& w, double& h) {
        // Measured at 4x and scaled down, close to what any physical scale draws.
        const int oversample = 4;
        TTF_Font* font = faceFor(text, static_cast<int>(std::lround(text.fontSize * oversample)));
        if (!font || text.text().empty()) {
            w = 0;
            h = font ? TTF_FontHeight(font) / double(oversample) : text.fontSize * 1.2;
            return;
        }
        int pw = 0, ph = 0;
        const int wrap = static_cast<int>(text.wrapWidth * oversample);
        if (breaksLines(text, wrap)) {
            // Measured as drawn: the alignment changes the wrapped width.
            SDL_Surface* s = renderText(font, text, wrap);
            if (s) pw = s->w, ph = s->h, SDL_FreeSurface(s);
        } else {
            TTF_SizeUTF8(font, text.text().c_str(), &pw, &ph);
        }
        w = pw / double(oversample);
        h = ph / double(oversample);
    });
}

Canvas::Canvas(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Textures take their scale mode from this hint when they are made: every picture drawn
    // scaled or turned is filtered, never stepped pixel by pixel.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "linear", SDL_HINT_OVERRIDE);
}

Canvas::~Canvas() {
    forgetPictures();
    for (auto& [key, entry] : texts_)
        if (entry.texture) drop(entry.texture);
}

void Canvas::forgetPictures() {
    for (auto& [path, entry] : textures_)
        destroyTexture(entry);
    textures_.clear();
    for (auto& [image, entry] : turned_)
        if (entry.texture) drop(entry.texture);
    turned_.clear();
}

std::optional<std::pair<int, int>> Canvas::loadedSize(const std::string& path) const {
    auto it = textures_.find(path);
    if (it == textures_.end()) return std::nullopt;
    SDL_Texture* shown = it->second.texture ? it->second.texture : it->second.tinted;
    int w = 0, h = 0;
    if (!shown || SDL_QueryTexture(shown, nullptr, nullptr, &w, &h) != 0) return std::nullopt;
    return std::pair{w, h};
}

SDL_Texture* Canvas::texture(const std::string& path, double pixelWidth, double pixelHeight) {
    // Loaded at the size it covers on screen, so a picture at rest is copied pixel for pixel (the
    // software renderer's scaled copy is many times slower). A picture drawn out of its own
    // proportions (a card squeezed to a sliver during its flip) keeps them, at the larger
    // stretch. Drawn smaller later, it is scaled down; more than a quarter larger, loaded anew.
    constexpr double largest = 4, slack = 1.25, proportion = 1.1;
    auto wanted = [&](int w, int h) -> std::pair<double, double> {
        if (pixelWidth < 0) return {1, 1};
        double fx = std::min(largest, pixelWidth / std::max(w, 1));
        double fy = std::min(largest, pixelHeight / std::max(h, 1));
        if (std::max(fx, fy) > proportion * std::min(fx, fy)) fx = fy = std::max(fx, fy);
        return {fx, fy};
    };
    auto it = textures_.find(path);
    bool failedBefore = false;
    if (it != textures_.end()) {
        auto& e = it->second;
        SDL_Texture* shown = e.texture ? e.texture : e.tinted;
        if (!shown) {
            // A load that failed is tried again a second later (a file being replaced, a
            // passing shortage), never kept as a failure for good.
            if (frame_ - e.failedAt < RETRY_FRAMES) return nullptr;
            failedBefore = true;
        } else {
            auto [fx, fy] = wanted(e.sourceW, e.sourceH);
            if (fx <= slack * e.factorX && fy <= slack * e.factorY) return shown;
        }
        destroyTexture(e);
        textures_.erase(it);
    }
    TextureEntry& entry = textures_[path];
    load(path, entry, wanted);
    if (!entry.texture) {
        entry.failedAt = frame_;
        if (!failedBefore) consoleLine("missing image: " + path);
    }
    return entry.texture;
}

namespace {

// A picture file decoded from its bytes, read whole and bounded first: the decoder never sees a
// short read, and a file of many megabytes is refused before it is decoded.
SDL_Surface* loadPicture(const std::filesystem::path& file) {
    auto bytes = readBoundedFile(file, PICTURE_LIMIT);
    if (!bytes) return nullptr;
    SDL_RWops* source =
        SDL_RWFromConstMem(bytes.bytes.data(), static_cast<int>(bytes.bytes.size()));
    return source ? IMG_Load_RW(source, 1) : nullptr;
}

} // namespace

SDL_Surface* Canvas::decode(const std::string& path, TextureEntry& entry,
                            const std::function<std::pair<double, double>(int, int)>& factors) {
    SDL_Surface* loaded = loadPicture(resolveResource(path));
    if (!loaded) return nullptr;
    entry.opaque = loaded->format->Amask == 0 && !SDL_HasColorKey(loaded);
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return nullptr;
    entry.sourceW = surface->w, entry.sourceH = surface->h;
    auto [fx, fy] = factors(surface->w, surface->h);
    int w = std::max(1, static_cast<int>(std::lround(surface->w * fx)));
    int h = std::max(1, static_cast<int>(std::lround(surface->h * fy)));
    if (w != surface->w || h != surface->h) {
        if (SDL_Surface* scaled =
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            if (SDL_SoftStretchLinear(surface, nullptr, scaled, nullptr) == 0) {
                SDL_FreeSurface(surface);
                surface = scaled;
                entry.factorX = fx, entry.factorY = fy;
            } else {
                SDL_FreeSurface(scaled);
            }
        }
    }
    return surface;
}

void Canvas::load(const std::string& path, TextureEntry& entry,
                  const std::function<std::pair<double, double>(int, int)>& factors) {
    SDL_Surface* surface = decode(path, entry, factors);
    if (!surface) return;
    entry.texture = made(SDL_CreateTextureFromSurface(renderer_, surface));
    SDL_FreeSurface(surface);
    if (entry.texture) picturePaths_[entry.texture] = path;
}

SDL_Texture* Canvas::base(const std::string& path, TextureEntry& entry) {
    entry.baseUsed = frame_;
    if (!entry.texture && entry.tinted) {
        // Let go while only its tinted copy was drawn: loaded again at the same size.
        double fx = entry.factorX, fy = entry.factorY;
        load(path, entry, [fx, fy](int, int) { return std::pair{fx, fy}; });
    }
    return entry.texture;
}

SDL_Texture* Canvas::tinted(const std::string& path, TextureEntry& entry, SDL_Color c) {
    // A coloured (or faded) copy made once: the software renderer colours every pixel of every
    // frame slowly.
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return base(path, entry);
    if (entry.tinted && entry.tint.r == c.r && entry.tint.g == c.g && entry.tint.b == c.b &&
        entry.tint.a == c.a)
        return entry.tinted;
    SDL_Texture* original = base(path, entry);
    if (!original) return nullptr;
    if (entry.tinted) drop(entry.tinted);
    entry.tinted = nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(original, nullptr, nullptr, &w, &h);
    SDL_Texture* copy = made(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!copy) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(original, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(original, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(original, c.a);
    SDL_RenderCopy(renderer_, original, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, target);
    entry.tinted = copy;
    entry.tint = c;
    return copy;
}

void Canvas::destroyTexture(TextureEntry& entry) {
    if (entry.texture) drop(entry.texture);
    if (entry.tinted) drop(entry.tinted);
    entry.texture = entry.tinted = nullptr;
}

void Canvas::drawQuad(SDL_Texture* texture, const Matrix& m, double w, double h, Color color) {
    recordQuad(recorder_, texture, m, w, h, color, {});
}

void Canvas::drawImage(const Image& image, const Matrix& m, double alpha, Color tint) {
    // A picture drawn in parts (a glyph sheet) is loaded whole at its full size: its parts cover
    // all sorts of sizes on screen.
    bool part = image.srcW > 0 && image.srcH > 0;
    double pixelWidth = part ? ASIS : image.width * std::hypot(m.a, m.b);
    double pixelHeight = part ? ASIS : image.height * std::hypot(m.c, m.d);
    if (texture(image.path, pixelWidth, pixelHeight)) {
        TextureEntry& entry = textures_.at(image.path);
        entry.shownAt = frame_;
        SDL_Color c = toSdl(tint, alpha);
        // The fade goes into the copy only once it holds still: a fading picture would need a
        // new copy every frame.
        bool steady = c.a == entry.lastAlpha;
        entry.lastAlpha = c.a;
        SDL_Color baked = c;
        if (!steady) baked.a = 255;
        // Glyph sheets are coloured per letter and letters change colour in flight: no copies.
        SDL_Texture* t = part ? base(image.path, entry) : tinted(image.path, entry, baked);
        if (!t) t = base(image.path, entry);
        if (!t) return;
        Color drawn = t == entry.texture ? tint : Color{};
        drawn.a = t != entry.texture && steady ? 1 : alpha;
        // An opaque picture at full strength replaces what is below it: no blending to do.
        bool replaces = entry.opaque && alpha >= 1;
        SDL_SetTextureBlendMode(t, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        TexturePart uv = part ? sourcePart(image, entry.sourceW, entry.sourceH) : TexturePart{};
        if (drawTurned(image, t, m, toSdl(drawn, 1), uv)) return;
        recordQuad(recorder_, t, m, image.width, image.height, drawn, uv, image.filtersTurns);
        return;
    }
    // A missing image shows as a visible placeholder of its size.
    drawQuad(nullptr, m, image.width, image.height, {0.85, 0.2, 0.75, 0.8 * alpha});
    double line = 2 / pixelScale_;
    drawQuad(nullptr, m, image.width, line, {0.2, 0, 0.2, alpha});
    drawQuad(nullptr, m * Matrix::translate(0, image.height - line), image.width, line,
             {0.2, 0, 0.2, alpha});
}

bool Canvas::drawTurned(const Image& image, SDL_Texture* texture, const Matrix& m, SDL_Color c,
                        TexturePart part) {
    // A turned picture at rest (a card dealt askew) is turned once into a copy of its own, which is
    // then only copied, however it moves; one that keeps turning, growing or fading is drawn
    // turned afresh each frame.
    constexpr double upright = 0.01, still = 1e-4;
    auto turn = turnOf(m);
    if (!turn || std::abs(turn->degrees) < upright) return false;
    auto [scale, degrees] = *turn;
    TurnedEntry& e = turned_[&image];
    e.lastFrame = frame_;
    bool atRest = e.source == texture && e.part.u0 == part.u0 && e.part.v0 == part.v0 &&
                  e.part.u1 == part.u1 && e.part.v1 == part.v1 &&
                  std::abs(degrees - e.degrees) <= still && std::abs(scale - e.scale) <= still &&
                  e.color.r == c.r && e.color.g == c.g && e.color.b == c.b && e.color.a == c.a;
    if (!atRest) {
        if (e.texture) drop(e.texture);
        e = {texture, nullptr, part, degrees, scale, 0, 0, c, frame_};
        return false;
    }
    if (!e.texture && !turnCopy(e, image, texture, m)) return false;
    int w = 0, h = 0;
    SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h);
    DrawCommand call;
    call.op = DrawCommand::Op::Copy;
    call.src = {0, 0, w, h};
    call.dst = {std::round(float(m.tx) - e.pivotX), std::round(float(m.ty) - e.pivotY), float(w),
                float(h)};
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    recorder_.add(call, e.texture);
    return true;
}

bool Canvas::turnCopy(TurnedEntry& e, const Image& image, SDL_Texture* texture, const Matrix& m) {
    Matrix turn = m;
    turn.tx = turn.ty = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (Point corner :
         {Point{image.width, 0}, Point{image.width, image.height}, Point{0, image.height}}) {
        Point p = turn.apply(corner);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    int w = static_cast<int>(std::ceil(maxX - minX)) + 2;
    int h = static_cast<int>(std::ceil(maxY - minY)) + 2;
    e.texture = made(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!e.texture) return false;
    SDL_Rect src = sourceRect(texture, e.part);
    e.pivotX = float(1 - minX), e.pivotY = float(1 - minY);
    SDL_FRect dst{e.pivotX, e.pivotY, float(image.width * e.scale), float(image.height * e.scale)};
    SDL_FPoint pivot{0, 0};
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, e.texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, e.color.r, e.color.g, e.color.b);
    SDL_SetTextureAlphaMod(texture, e.color.a);
    bool ok =
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, e.degrees, &pivot, SDL_FLIP_NONE) == 0;
    SDL_SetRenderTarget(renderer_, target);
    if (!ok) drop(e.texture), e.texture = nullptr;
    return ok;
}

void Canvas::drawRect(const Rect& rect, const Matrix& m, double alpha, Color tint) {
    Color fill = times(rect.fill, tint);
    fill.a *= alpha;
    drawQuad(nullptr, m, rect.width, rect.height, fill);
    if (rect.strokeWidth <= 0) return;
    Color stroke = rect.stroke;
    stroke.a *= alpha;
    double s = rect.strokeWidth, half = s / 2, w = rect.width, h = rect.height;
    drawQuad(nullptr, m * Matrix::translate(-half, -half), w + s, s, stroke);
    drawQuad(nullptr, m * Matrix::translate(-half, h - half), w + s, s, stroke);
    drawQuad(nullptr, m * Matrix::translate(-half, half), s, h - s, stroke);
    drawQuad(nullptr, m * Matrix::translate(w - half, half), s, h - s, stroke);
}

void Canvas::drawText(const Text& text, const Matrix& m, double alpha, Color tint) {
    if (text.text().empty()) return;
    // Rasterised at the physical size the text covers, so it stays sharp at any window size.
    double sx = std::hypot(m.a, m.b);
    int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * sx)));
    int wrap = text.wrapWidth > 0 ? static_cast<int>(text.wrapWidth * sx) : 0;
    auto key =
        std::make_tuple(text.font, pixelSize, wrap, static_cast<int>(text.align), text.text());
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry entry;
        if (TTF_Font* font = faceFor(text, pixelSize)) {
            SDL_Surface* s = renderText(font, text, wrap);
            if (s) {
                entry.texture = made(SDL_CreateTextureFromSurface(renderer_, s));
                entry.w = s->w, entry.h = s->h;
                SDL_FreeSurface(s);
            }
        }
        it = texts_.emplace(key, entry).first;
    }
    it->second.lastFrame = frame_;
    if (!it->second.texture) return;
    Color c = times(text.color, tint);
    c.a *= alpha;
    // The texture spans the measured box; scale it into the object's width and height.
    drawQuad(it->second.texture, m, text.width, text.height, c);
}

void Canvas::drawObject(const DisplayObject& object, const Matrix& parent, double alpha,
                        Color tint) {
    if (!object.isVisible) return;
    alpha *= object.alpha;
    if (alpha <= 0) return;
    Matrix m = parent * object.localMatrix();
    Color t = times(tint, object.tint);
    if (object.coversScreen && object.width > 0 && object.height > 0) {
        // Its own box stretched over the whole window, bands included.
        m = Matrix::scale(screenWidth_ / object.width, screenHeight_ / object.height);
    }
    switch (object.kind()) {
    case DisplayObject::Kind::Group:
        for (auto& child : static_cast<const Group&>(object).children())
            drawObject(*child, m, alpha, t);
        break;
    case DisplayObject::Kind::Image:
        drawImage(static_cast<const Image&>(object), m, alpha, t);
        break;
    case DisplayObject::Kind::Rect:
        drawRect(static_cast<const Rect&>(object), m, alpha, t);
        break;
    case DisplayObject::Kind::Text:
        drawText(static_cast<const Text&>(object), m, alpha, t);
        break;
    }
}

void Canvas::draw(Stage& stage, const ContentArea& area) {
    ++frame_;
    // A new window size: every picture is loaded again at the size it now covers, as at start,
    // rather than stretched from the size it covered before.
    if (area.scale != pixelScale_) forgetPictures();
    pixelScale_ = area.scale;
    screenWidth_ = area.pixelWidth, screenHeight_ = area.pixelHeight;
    // The letterbox bands are part of the screen, as a phone's are: screens lay out into them
    // (the margins beyond the content) and a long column runs on into them, never cut at the
    // content's edge.
    PixelRect screen{0, 0, area.pixelWidth, area.pixelHeight};
    bool sameScreen = screen == recorder_.screen();
    recorder_.begin(screen);
    Matrix toPixels =
        Matrix::translate(area.offsetX, area.offsetY) * Matrix::scale(area.scale, area.scale);
    recording_ = true;
    drawObject(stage.root(), toPixels, 1.0, Color{});
    recording_ = false;
    if (partialRedraws_ && sameScreen && !redrawWhole_)
        damage_ = damageBetween(shown_, recorder_.calls, screen);
    else
        damage_.assign(1, screen);
    redrawWhole_ = false;
    std::swap(shown_, recorder_.calls);
    for (auto& rect : damage_)
        replay(rect);
    for (SDL_Texture* texture : retired_)
        SDL_DestroyTexture(texture);
    retired_.clear();
    // A picture shown only through its tinted copy for a second of frames lets its original go.
    for (auto& [path, entry] : textures_) {
        if (entry.texture && entry.tinted && frame_ - entry.baseUsed > 60) {
            drop(entry.texture);
            entry.texture = nullptr;
        }
    }
    releaseUnshownPictures();
    // Turned copies of pictures that were not drawn this frame are let go.
    std::erase_if(turned_, [this](auto& item) {
        if (item.second.lastFrame == frame_) return false;
        if (item.second.texture) drop(item.second.texture);
        return true;
    });
    // Tinted letters that neither this frame nor the one before composited are let go: letters
    // whose colour changes in flight leave no trail of copies.
    std::erase_if(tintedParts_, [this](auto& item) { return frame_ - item.second.lastFrame > 1; });
    // Premultiplied pictures this frame did not composite are let go: a card turns only in
    // flight, and the dealt table would otherwise keep a copy of every card. One that could not be
    // had stays marked until its texture goes, so that it is not decoded again every frame.
    std::erase_if(premultiplied_, [this](auto& item) {
        return item.second.lastFrame != frame_ && !item.second.pixels.empty();
    });
    // Text textures not drawn for a few seconds are let go.
    std::erase_if(texts_, [this](auto& item) {
        if (frame_ - item.second.lastFrame < 300) return false;
        if (item.second.texture) drop(item.second.texture);
        return true;
    });
}

void Canvas::replay(const PixelRect& area) {
    // Cleared to black, then every call that reaches into it drawn again, clipped to it.
    SDL_Rect cleared = area.sdl();
    SDL_RenderSetClipRect(renderer_, &cleared);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &cleared);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (auto& call : shown_) {
        if (!call.bounds.intersects(area)) continue;
        if (!compositeTurned(call, area)) replayCall(renderer_, call);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

std::optional<pixman_format_code_t> pixmanFormat(Uint32 sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_ARGB8888:
        return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_RGB888:
        return PIXMAN_x8r8g8b8;
    default:
        return std::nullopt;
    }
}

} // namespace

const Canvas::Premultiplied* Canvas::premultiplied(SDL_Texture* texture) {
    // A picture that could not be had stays without (drawn by the renderer), not decoded again.
    if (auto it = premultiplied_.find(texture); it != premultiplied_.end()) {
        it->second.lastFrame = frame_;
        return it->second.pixels.empty() ? nullptr : &it->second;
    }
    auto path = picturePaths_.find(texture);
    if (path == picturePaths_.end()) return nullptr;
    auto entry = textures_.find(path->second);
    if (entry == textures_.end() || entry->second.texture != texture) return nullptr;
    // Decoded again at the size it was loaded at: a texture's pixels cannot be read back.
    double fx = entry->second.factorX, fy = entry->second.factorY;
    SDL_Surface* surface = decode(path->second, entry->second, [fx, fy](int, int) {
        return std::pair{fx, fy};
    });
    if (!surface) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    Premultiplied& p = premultiplied_[texture];
    p.lastFrame = frame_;
    if (surface->w == w && surface->h == h) {
        p.width = w, p.height = h;
        p.pixels.resize(std::size_t(w) * std::size_t(h));
        if (SDL_PremultiplyAlpha(w, h, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, p.pixels.data(), w * 4) != 0)
            p.pixels.clear();
    }
    SDL_FreeSurface(surface);
    return p.pixels.empty() ? nullptr : &p;
}

bool Canvas::compositeTurned(const DrawCommand& call, const PixelRect& clip) {
    if (!directTarget_ || call.op != DrawCommand::Op::CopyTurned ||
        call.blend != SDL_BLENDMODE_BLEND)
        return false;
    auto format = pixmanFormat(directTarget_->format->format);
    if (!format) return false;
    const Premultiplied* picture = premultiplied(call.texture);
    const SDL_Rect& src = call.src;
    if (!picture || src.x < 0 || src.y < 0 || src.x + src.w > picture->width ||
        src.y + src.h > picture->height || call.dst.w <= 0 || call.dst.h <= 0)
        return false;
    PixelRect area = call.bounds.meet(clip);
    if (area.empty()) return true;
    // Tinted as the renderer tints: colour times tint, over what lies below at the picture's own
    // strength. The tint goes into a copy of the part, so the turn is one pass of pixman's.
    const SDL_Color& c = call.color;
    bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
    const Premultiplied* drawn = tinted ? tintedPart(call.texture, *picture, src, c) : picture;
    // What the renderer was given so far goes into the target first.
    SDL_RenderFlush(renderer_);
    pixman_image_t* target = pixman_image_create_bits(*format, directTarget_->w, directTarget_->h,
                                                      static_cast<uint32_t*>(directTarget_->pixels),
                                                      directTarget_->pitch);
    std::size_t origin = tinted ? 0 : std::size_t(src.y) * picture->width + src.x;
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, src.w, src.h, const_cast<uint32_t*>(drawn->pixels.data()) + origin,
        drawn->width * 4);
    // From the target's pixels back into the picture's: the turn and the scale undone.
    double r = call.degrees * M_PI / 180;
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-call.dst.x),
                               pixman_double_to_fixed(-call.dst.y));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(r)),
                            pixman_double_to_fixed(-std::sin(r)));
    pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(src.w / double(call.dst.w)),
                           pixman_double_to_fixed(src.h / double(call.dst.h)));
    pixman_image_set_transform(source, &t);
    pixman_image_set_filter(source, call.nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
    pixman_color_t strength{0, 0, 0, static_cast<uint16_t>(c.a * 257)};
    pixman_image_t* fade = c.a < 255 ? pixman_image_create_solid_fill(&strength) : nullptr;
    pixman_image_composite32(PIXMAN_OP_OVER, source, fade, target, area.x0, area.y0, 0, 0, area.x0,
                             area.y0, area.x1 - area.x0, area.y1 - area.y0);
    if (fade) pixman_image_unref(fade);
    pixman_image_unref(source);
    pixman_image_unref(target);
    return true;
}

const Canvas::Premultiplied* Canvas::tintedPart(SDL_Texture* texture, const Premultiplied& whole,
                                                const SDL_Rect& part, SDL_Color tint) {
    std::uint32_t colour = std::uint32_t(tint.r) << 16 | std::uint32_t(tint.g) << 8 | tint.b;
    auto [it, added] = tintedParts_.try_emplace({texture, part.x, part.y, part.w, part.h, colour});
    Premultiplied& p = it->second;
    p.lastFrame = frame_;
    if (!added) return &p;
    // Each channel times its tint, rounded as pixman multiplies.
    auto times = [](std::uint32_t v, std::uint32_t t) {
        std::uint32_t m = v * t + 0x80;
        return (m + (m >> 8)) >> 8;
    };
    p.width = part.w, p.height = part.h;
    p.pixels.resize(std::size_t(part.w) * std::size_t(part.h));
    for (int y = 0; y < part.h; ++y) {
        const std::uint32_t* from =
            whole.pixels.data() + std::size_t(part.y + y) * whole.width + part.x;
        std::uint32_t* to = p.pixels.data() + std::size_t(y) * part.w;
        for (int x = 0; x < part.w; ++x) {
            std::uint32_t v = from[x];
            to[x] = (v & 0xff000000u) | times(v >> 16 & 0xff, tint.r) << 16 |
                    times(v >> 8 & 0xff, tint.g) << 8 | times(v & 0xff, tint.b);
        }
    }
    return &p;
}

SDL_Texture* Canvas::made(SDL_Texture* texture) {
    recorder_.adopt(texture);
    return texture;
}

void Canvas::drop(SDL_Texture* texture) {
    recorder_.release(texture);
    picturePaths_.erase(texture);
    premultiplied_.erase(texture);
    std::erase_if(tintedParts_,
                  [texture](auto& item) { return std::get<0>(item.first) == texture; });
    // The frame being recorded may still draw it.
    if (recording_)
        retired_.push_back(texture);
    else
        SDL_DestroyTexture(texture);
}

namespace {

std::size_t textureBytes(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
    return std::size_t(w) * std::size_t(h) * 4;
}

std::size_t entryBytes(SDL_Texture* base, SDL_Texture* tinted) {
    return textureBytes(base) + textureBytes(tinted);
}

} // namespace

std::size_t Canvas::pictureBytes() const {
    std::size_t bytes = 0;
    for (auto& [path, entry] : textures_)
        bytes += entryBytes(entry.texture, entry.tinted);
    for (auto& [texture, picture] : premultiplied_)
        bytes += picture.pixels.size() * 4;
    for (auto& [key, part] : tintedParts_)
        bytes += part.pixels.size() * 4;
    return bytes;
}

void Canvas::releaseUnshownPictures() {
    std::vector<std::pair<std::uint64_t, std::string>> unshown;
    std::size_t bytes = 0;
    for (auto& [path, entry] : textures_) {
        std::size_t held = entryBytes(entry.texture, entry.tinted);
        if (entry.shownAt == frame_ || held == 0) continue;
        bytes += held;
        unshown.emplace_back(entry.shownAt, path);
    }
    if (bytes <= UNSHOWN_PICTURE_BYTES) return;
    std::sort(unshown.begin(), unshown.end());
    for (auto& [shownAt, path] : unshown) {
        if (bytes <= UNSHOWN_PICTURE_BYTES) break;
        auto& entry = textures_.at(path);
        bytes -= entryBytes(entry.texture, entry.tinted);
        forget(path);
    }
}

bool Canvas::capture(Stage& stage, const ContentArea& area, const std::filesystem::path& file,
                     const std::optional<CaptureRegion>& region) {
    draw(stage, area);
    SDL_Rect pixels{0, 0, area.pixelWidth, area.pixelHeight};
    if (region) {
        SDL_Rect wanted{static_cast<int>(std::lround(area.offsetX + region->x * area.scale)),
                        static_cast<int>(std::lround(area.offsetY + region->y * area.scale)),
                        static_cast<int>(std::lround(region->width * area.scale)),
                        static_cast<int>(std::lround(region->height * area.scale))};
        if (!SDL_IntersectRect(&wanted, &pixels, &pixels)) {
            consoleLine("screen capture: the region lies off the screen: " + file.string());
            return false;
        }
    }
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, pixels.w, pixels.h, 32, SDL_PIXELFORMAT_RGB888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, &pixels, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                   shot->pitch) == 0;
    // Written under a temporary name and renamed, so a reader never sees half a picture.
    auto temporary = file;
    temporary += ".tmp";
    std::string extension = file.extension().string();
    for (auto& ch : extension)
        ch = static_cast<char>(std::tolower(ch));
    if (ok) {
        ok = (extension == ".jpg" || extension == ".jpeg")
                 ? IMG_SaveJPG(shot, temporary.c_str(), 90) == 0
                 : IMG_SavePNG(shot, temporary.c_str()) == 0;
    }
    SDL_FreeSurface(shot);
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        consoleLine("screen capture failed: " + file.string());
        return false;
    }
    return true;
}

std::optional<std::pair<int, int>> pictureSize(const std::string& path) {
    SDL_Surface* loaded = loadPicture(resolveResource(path));
    if (!loaded) return std::nullopt;
    std::pair<int, int> size{loaded->w, loaded->h};
    SDL_FreeSurface(loaded);
    return size;
}

void Canvas::forget(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) return;
    SDL_Texture* original = it->second.texture;
    SDL_Texture* tinted = it->second.tinted;
    std::erase_if(turned_, [&](auto& item) {
        if (item.second.source != original && item.second.source != tinted) return false;
        if (item.second.texture) drop(item.second.texture);
        return true;
    });
    destroyTexture(it->second);
    textures_.erase(it);
}

} // namespace engine
