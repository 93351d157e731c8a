#include "engine/backend/canvas.h"

#include "engine/platform/console.h"
#include "engine/platform/folders.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <system_error>

namespace engine {
namespace {

// Open fonts live for the whole run; the cache is never torn down, so nothing is closed after
// SDL_ttf has shut down at exit.
std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static auto* cache = new std::map<std::pair<std::string, int>, TTF_Font*>;
    return *cache;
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

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The part of a texture a quad shows, in texture coordinates (0..1).
struct TexturePart {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

void renderQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Matrix& m, double w, double h,
                Color color, TexturePart part) {
    SDL_Color c = toSdl(color, 1);
    if (c.a == 0) return;
    Point p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    const float uv[4][2] = {
        {part.u0, part.v0}, {part.u1, part.v0}, {part.u1, part.v1}, {part.u0, part.v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
        v[i].color = c;
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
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
    TTF_Font* font = nullptr;
    auto own = resolveResource("fonts/" + name);
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) font = TTF_OpenFont(own.c_str(), pixelSize);
    for (const char* fallback : fallbackFonts) {
        if (font) break;
        font = TTF_OpenFont(fallback, pixelSize);
    }
    cache[key] = font;
    return font;
}

void installFontMeasurer() {
    setTextMeasurer([](const Text& text, double& w, double& h) {
        // Measured at 4x and scaled down, close to what any physical scale draws.
        const int oversample = 4;
        TTF_Font* font = openFont(text.font, static_cast<int>(std::lround(text.fontSize * oversample)));
        if (!font || text.text().empty()) {
            w = 0;
            h = font ? TTF_FontHeight(font) / double(oversample) : text.fontSize * 1.2;
            return;
        }
        int pw = 0, ph = 0;
        if (text.wrapWidth > 0) {
            // Measured with the alignment it is drawn with: that changes the wrapped width.
            TTF_SetFontWrappedAlign(font, wrappedAlign(text.align));
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
                font, text.text().c_str(), {255, 255, 255, 255},
                static_cast<Uint32>(text.wrapWidth * oversample));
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
}

Canvas::~Canvas() {
    for (auto& [path, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* Canvas::texture(const std::string& path, double pixelWidth, double pixelHeight) {
    // The larger of the two stretches decides, so a card squeezed to a sliver during its flip
    // still loads at its full height; a little head room covers the lift and win zooms.
    auto wanted = [&](int w, int h) {
        return std::min(1.0, 1.25 * std::max(pixelWidth / std::max(w, 1), pixelHeight / std::max(h, 1)));
    };
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        auto& e = it->second;
        if (!e.texture || e.factor >= 1 || 1.25 * e.factor >= wanted(e.sourceW, e.sourceH))
            return e.texture;
        SDL_DestroyTexture(e.texture);
        textures_.erase(it);
    }
    TextureEntry entry;
    auto file = resolveResource(path);
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (surface) {
            entry.sourceW = surface->w, entry.sourceH = surface->h;
            double factor = wanted(surface->w, surface->h);
            int w = std::max(1, static_cast<int>(std::ceil(surface->w * factor)));
            int h = std::max(1, static_cast<int>(std::ceil(surface->h * factor)));
            if (factor < 0.9) {
                if (SDL_Surface* scaled =
                        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
                    if (SDL_SoftStretchLinear(surface, nullptr, scaled, nullptr) == 0) {
                        SDL_FreeSurface(surface);
                        surface = scaled;
                        entry.factor = factor;
                    } else {
                        SDL_FreeSurface(scaled);
                    }
                }
            }
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (!entry.texture) consoleLine("missing image: " + path);
    textures_[path] = entry;
    return entry.texture;
}

void Canvas::drawQuad(SDL_Texture* texture, const Matrix& m, double w, double h, Color color) {
    renderQuad(renderer_, texture, m, w, h, color, {});
}

void Canvas::drawImage(const Image& image, const Matrix& m, double alpha, Color tint) {
    // A picture drawn in parts (a glyph sheet) is loaded whole at its full size: its parts cover
    // all sorts of sizes on screen.
    bool part = image.srcW > 0 && image.srcH > 0;
    constexpr double fullSize = 1e9;
    double pixelWidth = part ? fullSize : image.width * std::hypot(m.a, m.b);
    double pixelHeight = part ? fullSize : image.height * std::hypot(m.c, m.d);
    if (SDL_Texture* t = texture(image.path, pixelWidth, pixelHeight)) {
        Color c = tint;
        c.a = alpha;
        const TextureEntry& entry = textures_.at(image.path);
        TexturePart uv = part ? sourcePart(image, entry.sourceW, entry.sourceH) : TexturePart{};
        renderQuad(renderer_, t, m, image.width, image.height, c, uv);
        return;
    }
    // A missing image shows as a visible placeholder of its size.
    drawQuad(nullptr, m, image.width, image.height, {0.85, 0.2, 0.75, 0.8 * alpha});
    double line = 2 / pixelScale_;
    drawQuad(nullptr, m, image.width, line, {0.2, 0, 0.2, alpha});
    drawQuad(nullptr, m * Matrix::translate(0, image.height - line), image.width, line,
             {0.2, 0, 0.2, alpha});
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
    auto key = std::make_tuple(text.font, pixelSize, wrap, static_cast<int>(text.align), text.text());
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextEntry entry;
        if (TTF_Font* font = openFont(text.font, pixelSize)) {
            TTF_SetFontWrappedAlign(font, wrappedAlign(text.align));
            SDL_Surface* s =
                wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.text().c_str(),
                                                          {255, 255, 255, 255}, wrap)
                         : TTF_RenderUTF8_Blended(font, text.text().c_str(), {255, 255, 255, 255});
            if (s) {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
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
    switch (object.kind()) {
    case DisplayObject::Kind::Group:
        for (auto& child : static_cast<const Group&>(object).children())
            drawObject(*child, m, alpha, t);
        break;
    case DisplayObject::Kind::Image: drawImage(static_cast<const Image&>(object), m, alpha, t); break;
    case DisplayObject::Kind::Rect: drawRect(static_cast<const Rect&>(object), m, alpha, t); break;
    case DisplayObject::Kind::Text: drawText(static_cast<const Text&>(object), m, alpha, t); break;
    }
}

void Canvas::draw(Stage& stage, const ContentArea& area) {
    ++frame_;
    pixelScale_ = area.scale;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Matrix toPixels = Matrix::translate(area.offsetX, area.offsetY) * Matrix::scale(area.scale, area.scale);
    drawObject(stage.root(), toPixels, 1.0, Color{});
    // Text textures not drawn for a few seconds are let go.
    std::erase_if(texts_, [this](auto& item) {
        if (frame_ - item.second.lastFrame < 300) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

bool Canvas::capture(Stage& stage, const ContentArea& area, const std::filesystem::path& file) {
    draw(stage, area);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, area.pixelWidth, area.pixelHeight, 32,
                                                       SDL_PIXELFORMAT_RGB888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                   shot->pitch) == 0;
    // Written under a temporary name and renamed, so a reader never sees half a picture.
    auto temporary = file;
    temporary += ".tmp";
    std::string extension = file.extension().string();
    for (auto& ch : extension) ch = static_cast<char>(std::tolower(ch));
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

} // namespace engine
