#include "engine/ui/page_container.h"

#include "engine/backend/canvas.h"
#include "engine/platform/bounded_file.h"
#include "engine/ui/master_css.h"
#include "engine/ui/theme.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>

namespace engine::ui {
namespace {

// Fonts are measured at this multiple of their size, as the canvas does, then scaled down.
constexpr int OVERSAMPLE = 4;

Color toColor(litehtml::web_color c) {
    return {c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
}

bool sameColor(litehtml::web_color a, litehtml::web_color b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// The cast matters: isspace() is undefined for negative values, which UTF-8 bytes can be in a
// signed char. An empty string counts as blank.
bool blank(const char* text) {
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text))) return false;
    return true;
}

// Counts in letters without a zero digit, hence the n - 1: 1 gives a, 26 gives z, 27 gives aa and
// 28 gives ab. Zero or a negative index gives an empty string.
std::string alphaIndex(int index, char first) {
    std::string out;
    for (int n = index; n > 0; n = (n - 1) / 26)
        out.insert(out.begin(), char(first + (n - 1) % 26));
    return out;
}

} // namespace

PageContainer::PageContainer() {
    context_.load_master_stylesheet(MASTER_CSS);
}

PageContainer::~PageContainer() {
    // The document's fonts are let go through this container, so it goes first.
    document_.reset();
}

// The folder and the caption are set before the document is created, because callbacks during
// creation may read the one and fill the other. The old document goes first, while its fonts can
// still be returned here.
void PageContainer::parse(const std::string& html, const std::filesystem::path& folder) {
    folder_ = folder;
    caption_.clear();
    document_.reset();
    document_ = litehtml::document::createFromUTF8(html.c_str(), this, &context_);
}

// Returns 0 when nothing has been parsed. The size is cut to whole units and kept at 1 or more.
// The height does not limit the drawing; it only feeds get_client_rect() and get_media_features().
double PageContainer::render(Group& target, double width, double height) {
    target_ = &target;
    width_ = std::max(1, static_cast<int>(width));
    height_ = std::max(1, static_cast<int>(height));
    run_.reset();
    if (!document_) return 0;
    document_->render(width_);
    // The clip spans the whole page rather than the window, so one call draws everything,
    // including what lies below the window's edge.
    litehtml::position clip(0, 0, width_, std::max(document_->height(), 1));
    document_->draw(0, 0, 0, &clip);
    run_.reset();
    target_ = nullptr;
    return document_->height();
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                              litehtml::font_style, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    // The font file comes from the theme, and the weight alone picks bold or regular. litehtml
    // holds the pointer as a handle until it calls delete_font().
    auto* font = new Font{weight >= 600 ? boldFontOrRegular() : theme().font, std::max(size, 1),
                          decoration, 0};
    // Needs the finished struct, since text_width() reads file and size through the handle.
    // draw_text() uses the result to recognise a gap of one space.
    font->spaceWidth = text_width(" ", reinterpret_cast<litehtml::uint_ptr>(font));
    if (fm) {
        TTF_Font* ttf = openFont(font->file, font->size * OVERSAMPLE);
        if (ttf) {
            fm->ascent = TTF_FontAscent(ttf) / OVERSAMPLE;
            // SDL_ttf gives the descent as a negative number, while litehtml expects a positive
            // one.
            fm->descent = -TTF_FontDescent(ttf) / OVERSAMPLE;
            fm->height = TTF_FontHeight(ttf) / OVERSAMPLE;
            int minx, maxx, miny, maxy, advance;
            fm->x_height = TTF_GlyphMetrics(ttf, 'x', &minx, &maxx, &miny, &maxy, &advance) == 0
                               ? maxy / OVERSAMPLE
                               : font->size / 2;
        } else {
            // Without a usable font the metrics are fixed shares of the size: 20 gives an ascent
            // of 16, a descent of 4, a height of 24 and an x-height of 10.
            fm->ascent = font->size * 4 / 5;
            fm->descent = font->size / 5;
            fm->height = font->size * 6 / 5;
            fm->x_height = font->size / 2;
        }
        // Tells litehtml not to send spaces to draw_text(), which puts them back from the gaps
        // between words.
        fm->draw_spaces = false;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

void PageContainer::delete_font(litehtml::uint_ptr font) {
    delete reinterpret_cast<Font*>(font);
}

// Rounds to the nearest unit: 150 at the oversampled size is 37.5 and gives 38. If the font cannot
// be opened or measured, each byte counts as half the font size, so three ASCII letters at size 20
// give 30.
int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle) {
    auto* font = reinterpret_cast<Font*>(handle);
    TTF_Font* ttf = openFont(font->file, font->size * OVERSAMPLE);
    int w = 0, h = 0;
    if (!ttf || TTF_SizeUTF8(ttf, text, &w, &h) != 0)
        return static_cast<int>(std::strlen(text)) * font->size / 2;
    return static_cast<int>(std::lround(double(w) / OVERSAMPLE));
}

void PageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text,
                              litehtml::uint_ptr handle, litehtml::web_color color,
                              const litehtml::position& pos) {
    if (!target_) return;
    auto* font = reinterpret_cast<Font*>(handle);
    // Words of one style that follow each other on a line become one text; the page draws no
    // spaces, so a gap of one space between them is written as a blank.
    const int gap = pos.x - runEnd_;
    // Positions are whole units, so a gap may be off by one. After a run that ends at 100, with a
    // space of 5, a word at 101 is appended directly, one at 105 after a blank, and one at 120
    // starts a new text. Equal handles also mean equal size, weight and decoration.
    const bool joins = run_ && runFont_ == handle && runY_ == pos.y &&
                       sameColor(runColor_, color) &&
                       (std::abs(gap) <= 1 || std::abs(gap - font->spaceWidth) <= 1);
    // For a joined word the line starts at the end of the run, so an underline also crosses the
    // space between words.
    const int from = joins ? runEnd_ : pos.x;
    const int thick = std::max(1, font->size / 14);
    if (font->decoration & litehtml::font_decoration_underline)
        addRect(from, pos.y + pos.height - thick - 1, pos.x + pos.width - from, thick, color);
    if (font->decoration & litehtml::font_decoration_linethrough)
        addRect(from, pos.y + pos.height * 0.55, pos.x + pos.width - from, thick, color);
    if (joins && run_) {
        run_->setText(run_->text() + (std::abs(gap) <= 1 ? "" : " ") + text);
        runEnd_ = pos.x + pos.width;
        // The layout's word and space widths are whole units; the run spans exactly what the
        // layout gave it, so the next run starts where it should.
        run_->width = runEnd_ - run_->x;
        return;
    }
    // Blank text starts no run and leaves the run's end alone, so the next word is still measured
    // from the last visible one.
    if (blank(text)) return;
    run_ = target_->add<Text>(text, font->file, font->size);
    run_->setAnchor(0, 0);
    run_->align = TextAlign::Left;
    run_->x = pos.x;
    run_->y = pos.y;
    run_->color = toColor(color);
    // These four describe the run to the next call, which compares its own font, line, position
    // and colour with them.
    runFont_ = handle;
    runY_ = pos.y;
    runEnd_ = pos.x + pos.width;
    runColor_ = color;
}

// Multiplies before dividing, so integer arithmetic loses only the fraction: 12 gives 16 and 10
// gives 13.
int PageContainer::pt_to_px(int pt) const {
    return pt * 96 / 72;
}
int PageContainer::get_default_font_size() const {
    return static_cast<int>(theme().widgetSize);
}
const litehtml::tchar_t* PageContainer::get_default_font_name() const {
    return theme().font.c_str();
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    if (!target_) return;
    const auto& p = marker.pos;
    // An image takes precedence over the marker type.
    if (!marker.image.empty()) {
        auto file = resolve(marker.image, marker.baseurl);
        auto image = target_->add<Image>(file.string(), p.width, p.height);
        image->setAnchor(0, 0);
        image->x = p.x, image->y = p.y;
        return;
    }
    std::string label;
    switch (marker.marker_type) {
    case litehtml::list_style_type_none:
        return;
    case litehtml::list_style_type_circle:
    case litehtml::list_style_type_disc:
    case litehtml::list_style_type_square: {
        run_.reset();
        // The shape fills 62 percent of the smaller side, which is taken as at least 4. All three
        // kinds are squares: plain for square, turned by 45 degrees for disc, and outlined without
        // a fill for circle.
        const double size = std::max(4, std::min(p.width, p.height));
        auto mark = target_->add<Rect>(size * 0.62, size * 0.62);
        mark->x = p.x + p.width / 2.0;
        mark->y = p.y + p.height / 2.0;
        mark->fill = toColor(marker.color);
        if (marker.marker_type == litehtml::list_style_type_disc) mark->rotation = 45;
        if (marker.marker_type == litehtml::list_style_type_circle) {
            mark->fill.a = 0;
            mark->stroke = toColor(marker.color);
            mark->strokeWidth = 1.5;
        }
        return;
    }
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin:
        label = alphaIndex(marker.index, 'a') + ".";
        break;
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin:
        label = alphaIndex(marker.index, 'A') + ".";
        break;
    // Decimal and the remaining types are written as plain numbers.
    default:
        label = std::to_string(marker.index) + ".";
        break;
    }
    if (!marker.font) return;
    litehtml::position at = p;
    at.width = text_width(label.c_str(), marker.font);
    // Right-aligns the label so that the full stops of a list line up: a box at 0 that is 30 wide
    // puts a label of 12 at 18.
    at.x = p.x + p.width - at.width;
    // Resetting before and after keeps the label from joining the text beside it.
    run_.reset();
    draw_text(hdc, label.c_str(), marker.font, marker.color, at);
    run_.reset();
}

std::filesystem::path PageContainer::resolve(const std::string& src, const char* baseurl) const {
    std::filesystem::path path(src);
    if (path.is_absolute()) return path;
    std::filesystem::path base = baseurl && *baseurl ? std::filesystem::path(baseurl) : folder_;
    return (base / path).lexically_normal();
}

// Only the size is kept; the pixels are freed again, and drawing makes an Image from the path. A
// file that fails to load is stored too, so it is not tried again on each request.
void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                               bool) {
    auto file = resolve(src, baseurl).string();
    if (imageSizes_.count(file)) return;
    litehtml::size size;
    if (SDL_Surface* surface = IMG_Load(file.c_str())) {
        size.width = surface->w;
        size.height = surface->h;
        SDL_FreeSurface(surface);
    }
    imageSizes_[file] = size;
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& size) {
    // Does nothing if the size is known already. Both calls resolve the path in the same way, so
    // the lookup finds the entry just stored.
    load_image(src, baseurl, false);
    size = imageSizes_[resolve(src, baseurl).string()];
}

// Takes the top left corner, as litehtml does, and makes no object for an empty or fully
// transparent rectangle.
void PageContainer::addRect(double x, double y, double w, double h, litehtml::web_color color) {
    if (!target_ || w <= 0 || h <= 0 || color.alpha == 0) return;
    auto rect = target_->add<Rect>(w, h);
    rect->setAnchor(0, 0);
    rect->x = x, rect->y = y;
    rect->fill = toColor(color);
}

void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    if (!target_) return;
    const auto& box = bg.clip_box;
    run_.reset();
    // The colour goes in first, so the image lies over it.
    addRect(box.x, box.y, box.width, box.height, bg.color);
    if (bg.image.empty() || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
    run_.reset();
    const std::string file = resolve(bg.image, bg.baseurl.c_str()).string();
    const int w = bg.image_size.width, h = bg.image_size.height;
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                         bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                         bg.repeat == litehtml::background_repeat_repeat_y;
    // Tiles start left of and above the box so the pattern lines up with the image's position.
    int x0 = bg.position_x, y0 = bg.position_y;
    // Steps back by whole tiles, which keeps the pattern's phase. With a box at 100, a position of
    // 130 and tiles 20 wide, 30 / 20 + 1 = 2 tiles take the start to 90, so the first one covers
    // the box's left edge.
    if (repeatX) x0 -= ((x0 - box.x) / w + 1) * w;
    if (repeatY) y0 -= ((y0 - box.y) / h + 1) * h;
    // Counts only tiles that touch the box, and limits how many display objects a tiny image on a
    // large box can create.
    int tiles = 0;
    for (int y = y0; y < box.bottom() && tiles < 400; y += h) {
        for (int x = x0; x < box.right() && tiles < 400; x += w) {
            if (x + w > box.x && y + h > box.y) {
                auto image = target_->add<Image>(file, w, h);
                image->setAnchor(0, 0);
                image->x = x, image->y = y;
                ++tiles;
            }
            // Without repetition on this axis, one pass is enough.
            if (!repeatX) break;
        }
        if (!repeatY) break;
    }
}

// Each visible side becomes one solid rectangle, whatever its line style. The sides overlap at the
// corners, where left and right, added last, cover top and bottom.
void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& b,
                                 const litehtml::position& p, bool) {
    run_.reset();
    auto visible = [](const litehtml::border& side) {
        return side.width > 0 && side.style != litehtml::border_style_none &&
               side.style != litehtml::border_style_hidden;
    };
    if (visible(b.top)) addRect(p.x, p.y, p.width, b.top.width, b.top.color);
    if (visible(b.bottom))
        addRect(p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width, b.bottom.color);
    if (visible(b.left)) addRect(p.x, p.y, b.left.width, p.height, b.left.color);
    if (visible(b.right))
        addRect(p.right() - b.right.width, p.y, b.right.width, p.height, b.right.color);
}

void PageContainer::set_caption(const litehtml::tchar_t* caption) {
    caption_ = caption ? caption : "";
}
void PageContainer::set_base_url(const litehtml::tchar_t* base) {
    // A relative base is taken from the current folder, and later relative links then start from
    // the result.
    if (base && *base) folder_ = resolve(base, nullptr);
}
void PageContainer::link(const std::shared_ptr<litehtml::document>&,
                         const litehtml::element::ptr&) {}

void PageContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    // The address is handed on as the page wrote it, without resolving it against the folder.
    if (onAnchorClick && url) onAnchorClick(url);
}

void PageContainer::set_cursor(const litehtml::tchar_t*) {}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (text.empty()) return;
    switch (tt) {
    case litehtml::text_transform_capitalize:
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        break;
    case litehtml::text_transform_uppercase:
        for (auto& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
    case litehtml::text_transform_lowercase:
        for (auto& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        break;
    default:
        break;
    }
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                               litehtml::tstring&) {
    // Style sheets come only from local files beside the page.
    text = readBoundedFile(resolve(url, nullptr), DOCUMENT_LIMIT).bytes;
}

void PageContainer::set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool,
                             bool) {}
void PageContainer::del_clip() {}

// The size is that of the latest render() call, and 0 by 0 before the first.
void PageContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, width_, height_);
}

std::shared_ptr<litehtml::element>
PageContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                              const std::shared_ptr<litehtml::document>&) {
    // A null result makes litehtml build its own element for the tag.
    return nullptr;
}

// Media queries see the render window as the whole device. The resolution of 96 agrees with the
// conversion in pt_to_px().
void PageContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width_;
    media.height = media.device_height = height_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}

} // namespace engine::ui
