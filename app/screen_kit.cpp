#include "app/screen_kit.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit_setup.h"
#include "app/shop_catalogue.h"
#include "app/sound.h"
#include "storage/rows.h"

#include "engine/anim/tween.h"
#include "engine/fx/glyph_set.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/platform/random.h"
#include "engine/runtime.h"
#include "engine/ui/alert.h"
#include "engine/ui/utf8.h"

#include <cmath>
#include <fstream>
#include <map>

using engine::fx::BitmapText;

// Weak, so neither keeps its object alive; lock before use and expect null.
engine::Weak<engine::Group> loadingPage;
engine::Weak<engine::Image> globalBackGround;

namespace {

constexpr engine::Millis LOADING_FADE_MS = 500;
constexpr double SMALLEST_SCALE = 0.000001;

// The loading overlay remembers whether it is on its way out.
class LoadingOverlay : public engine::Group {
  public:
    // Keeps a second removeLoading from starting the fade again. During the fade the page still
    // counts as the current one, so showLoading adds no new page until it is gone.
    bool fadingOut = false;
};

std::shared_ptr<LoadingOverlay> currentOverlay() {
    auto page = loadingPage.lock();
    // Locking alone is not enough: a removed page can live on while something else, such as a
    // tween, still holds it.
    if (!page || page->isRemoved()) return nullptr;
    // The cast is valid only as long as loadingPage is given nothing but a LoadingOverlay, as
    // showLoading does.
    return std::static_pointer_cast<LoadingOverlay>(page);
}

// A rectangle over the whole physical screen, letterbox margins included.
std::shared_ptr<engine::Rect> screenVeil(engine::Group& parent, engine::Color fill) {
    auto veil = parent.add<engine::Rect>(Global.screenWidth + 2 * Global.visakX,
                                         Global.screenHeight + 2 * Global.visakY);
    // With the anchor at the top left, the negative margins are the starting corner: a width of
    // 960 and a margin of 40 give a veil 1040 wide, from -40 to 1000.
    veil->setAnchor(0, 0);
    veil->x = -Global.visakX;
    veil->y = -Global.visakY;
    veil->fill = fill;
    veil->isHitTestable = true;
    veil->coversScreen = true;
    return veil;
}

engine::Stage& stage() {
    return engine::runtime().stage();
}

} // namespace

void showLoading(const std::string& text, std::function<void()> onTouch, bool touchCloses) {
    if (currentOverlay()) return;
    auto page = std::make_shared<LoadingOverlay>();
    page->name = "loading";
    page->isHitTestable = true;
    stage().top()->insert(page);
    screenVeil(*page, {0, 0, 0, 200 / 255.0});
    auto label = page->add<BitmapText>(FONT2, upperText(text));
    label->x = Global.screenWidth / 2;
    label->y = Global.screenHeight / 2;
    label->setScale(1.4);
    // Fitting has to follow setScale, which would otherwise put the scale back to 1.4; the limit
    // leaves 50 free on either side.
    label->shrinkToFit(Global.screenWidth - 100);
    engine::fx::Wobble wobble;
    wobble.rotationRange = 1;
    wobble.yRange = 1;
    wobble.frequency = 160;
    wobble.perCharacter = true;
    label->startWobble(wobble);
    page->alpha = 0;
    engine::tweenTo(page,
                    {{{engine::Prop::Alpha, 1}}, LOADING_FADE_MS, 0, engine::Easing::Linear, {}});
    // Nothing below the overlay can be touched while it is up.
    page->addTouchListener([onTouch, touchCloses](engine::TouchEvent&) {
        // onTouch takes precedence, and touchCloses counts only without it. The phase is not
        // looked at, so onTouch must bear being called more than once for one tap.
        if (onTouch) {
            onTouch();
        } else if (touchCloses) {
            removeLoading();
        }
        return true;
    });
    loadingPage = page;
}

void removeLoading() {
    auto page = currentOverlay();
    if (!page || page->fadingOut) return;
    page->fadingOut = true;
    // The fade-in may still be running; left alone, it would go on pulling alpha up against the
    // fade-out.
    engine::cancelTweensOf(page.get());
    // Weak, so the callback copes with a page that has gone before the fade ends.
    std::weak_ptr<engine::Group> weak = page;
    engine::tweenTo(
        page, {{{engine::Prop::Alpha, 0}}, LOADING_FADE_MS, 0, engine::Easing::Linear, [weak] {
                   auto gone = weak.lock();
                   if (!gone) return;
                   for (auto& child : gone->children())
                       if (auto text = std::dynamic_pointer_cast<BitmapText>(child))
                           text->deleteText();
                   gone->removeSelf();
                   // Cleared only if it still refers to this page; a newer page shown in the
                   // meantime must stay known.
                   if (loadingPage.lock() == gone) loadingPage.reset();
               }});
}

void hideLoading() {
    // Only the visibility changes. The page remains the current one, so showLoading still does
    // nothing while it is hidden.
    if (auto page = currentOverlay()) page->isVisible = false;
}

void unHideLoading() {
    if (auto page = currentOverlay()) page->isVisible = true;
}

void removeLoadingText() {
    // Just the words go; the veil and its touch listener stay and keep blocking the screen below.
    auto page = currentOverlay();
    if (!page) return;
    for (auto& child : page->children())
        if (auto text = std::dynamic_pointer_cast<BitmapText>(child)) text->setText("");
}

// The height depends on the letters: with a letterTop of -40 and a scale of 1.2 they reach 48
// above y, so y becomes 2 + 48 = 50 instead of 30, less the top margin.
void printSaving() {
    auto text = stage().top()->add<BitmapText>(FONT2, "SAVING");
    text->x = Global.screenWidth / 2;
    text->xScale = 1.3;
    text->yScale = 1.2;
    // 30 below the top edge, lower only if tall letters would be cut off there.
    text->y = std::max(30.0, 2 - text->letterTop() * text->yScale) - Global.visakY;
    text->tint = {0.5, 0.9, 0.5, 1};
    engine::fx::Wobble wobble;
    wobble.xScaleRange = wobble.yScaleRange = 0.05;
    wobble.rotationRange = wobble.xRange = wobble.yRange = 1;
    wobble.frequency = 600;
    text->startWobble(wobble);
    // From above the top edge, and back there.
    engine::fx::LetterState above{0, -120, 0, 1};
    engine::fx::LetterTransition flight;
    flight.in = {above, 300, 40, 500, engine::Easing::InOutExpo};
    flight.out = {above, 2000, 40, 500, engine::Easing::InOutExpo};
    // No handle is returned to the caller, so this flag is what takes the text away after its
    // flight.
    flight.deleteWhenDone = true;
    text->transition(flight);
}

std::shared_ptr<BackButton> createBtnBack(std::function<void()> action, double alpha) {
    auto button = std::make_shared<BackButton>(BACK_BUTTON, 100, 100);
    button->name = "back";
    button->setAnchor(0, 0);
    button->x = -Global.visakX;
    button->y = -Global.visakY;
    button->alpha = alpha;
    // The listener lives in the button, so a shared pointer in it would make the button own itself
    // and never be freed.
    std::weak_ptr<BackButton> weak = button;
    button->addTouchListener([weak, action](engine::TouchEvent& event) {
        auto self = weak.lock();
        if (!self) return false;
        bool focused = stage().focus() == self;
        // The scale is restored in any case, but the focus is given up only if this button holds
        // it, so another object's press is not cut off.
        auto release = [&] {
            self->setScale(1);
            if (focused) stage().setFocus(nullptr);
        };
        // A button disabled in the middle of a press must still let go of the focus, or it would
        // keep it after the finger is lifted.
        if (self->isDisabled) {
            release();
            return false;
        }
        switch (event.phase) {
        case engine::TouchPhase::Began:
            self->setScale(0.95);
            stage().setFocus(self);
            playSound(Sound.sndClick[2]);
            return true;
        case engine::TouchPhase::Moved:
            return focused;
        case engine::TouchPhase::Ended:
            if (!focused) return false;
            // Released before the action, which may leave the screen; the focus must not stay with
            // a button that is going away.
            release();
            // Each back button works once.
            self->clearTouchListeners();
            if (action) action();
            return true;
        case engine::TouchPhase::Cancelled:
            // A cancelled press runs no action and keeps the listener, so the button can be
            // pressed again.
            release();
            return focused;
        }
        return false;
    });
    return button;
}

namespace {

// The picture stretched over a w x h box centred at (cx, cy), and the caption on it.
void buttonParts(engine::Group& group, const std::string& caption, double width, double height,
                 double size, const std::string& image, std::optional<double> alpha,
                 engine::Color captionColour, double cx, double cy, double imageRotation,
                 double captionRotation) {
    auto picture = group.add<engine::Image>(image.empty() ? BUTTON : image, width, height);
    picture->x = cx;
    picture->y = cy;
    picture->alpha = alpha.value_or(0.9);
    picture->rotation = imageRotation;
    auto label = group.add<engine::Text>(caption, FONT7, 1.15 * size);
    label->x = cx;
    label->y = cy;
    label->color = captionColour;
    label->rotation = captionRotation;
    // A caption wider than the picture's inside is scaled down to fit, clear of the rim and the
    // rounded ends: half the height at each end of a round button, a quarter of it at each end of
    // a half-round one, whose one rounded end curves in less where the letters stand.
    double inside = width - (image == HALF_ROUND_BUTTON ? height / 2 : height);
    if (label->width > inside && inside > 0) label->setScale(inside / label->width);
}

} // namespace

std::shared_ptr<engine::Group> createButton(const std::string& caption, double width, double height,
                                            double size, const std::string& image,
                                            std::optional<double> alpha, bool darkText,
                                            double imageRotation, double captionRotation) {
    // The group's origin is the button's top left corner, hence the centre at half the width and
    // height. Picture and caption turn separately, each about that centre.
    auto group = std::make_shared<engine::Group>();
    engine::Color colour =
        darkText ? engine::Color{0, 0, 0, 1} : engine::Color{0.92, 0.92, 0.92, 1};
    buttonParts(*group, caption, width, height, size, image, alpha, colour, width / 2, height / 2,
                imageRotation, captionRotation);
    return group;
}

std::shared_ptr<engine::Group> createButtonG(const std::string& caption, double width,
                                             double height, double size, const std::string& image,
                                             std::optional<double> alpha, bool darkText,
                                             double rotation) {
    auto group = std::make_shared<engine::Group>();
    engine::Color colour = darkText ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
    // Here the origin is the button's centre, so rotating the group turns picture and caption
    // together about the middle.
    buttonParts(*group, caption, width, height, size, image, alpha, colour, 0, 0, 0, 0);
    group->rotation = rotation;
    return group;
}

namespace {

// One breathing step: towards 1.04 from below 1, else towards 0.97; the next step follows.
void breathe(engine::Stash& list, std::weak_ptr<PictureButton> weak, engine::Millis period) {
    auto picture = weak.lock();
    // The chain ends by not starting another step: once the picture is gone or marked done, the
    // current tween is the last.
    if (!picture || picture->done) return;
    // After growing to 1.1 the first step goes down to 0.97, the next up to 1.04, and so on. Only
    // xScale is read, since both scales move together.
    double target = picture->xScale < 1 ? 1.04 : 0.97;
    // The callback holds the list by reference, so the Stash must outlive the tweens it keeps. A
    // period of 600 gives steps of 780 ms.
    list.keep(
        engine::tweenTo(picture, {{{engine::Prop::XScale, target}, {engine::Prop::YScale, target}},
                                  static_cast<engine::Millis>(std::lround(period * 1.3)),
                                  0,
                                  engine::Easing::InOutQuad,
                                  [&list, weak, period] { breathe(list, weak, period); }}));
}

} // namespace

std::shared_ptr<PictureButton> createPictureButton(engine::Stash& list, engine::Group* parent,
                                                   engine::TouchListener onTouch,
                                                   const std::string& image, double width,
                                                   double height, double x, double y,
                                                   const PictureButtonOptions& options) {
    auto picture = std::make_shared<PictureButton>(image, width, height);
    picture->x = x;
    picture->y = y;
    // Starts at almost nothing and is grown by the tween below, so until the delay is over the
    // picture is in its parent but too small to see.
    picture->setScale(SMALLEST_SCALE);
    picture->name = image;
    if (parent) parent->insert(picture);
    if (onTouch) picture->addTouchListener(std::move(onTouch));
    // Unset times are drawn at random, so several buttons on one screen do not grow and breathe in
    // step.
    engine::Millis period = options.period ? *options.period : engine::randomInt(600, 900);
    engine::Millis delay = options.delay ? *options.delay : engine::randomInt(0, 500);
    // A pulsing button overshoots to 1.1 and goes on with breathe; any other stops at 1, with an
    // empty callback.
    double grown = options.pulse ? 1.1 : 1;
    std::function<void()> then;
    if (options.pulse) {
        std::weak_ptr<PictureButton> weak = picture;
        then = [&list, weak, period] { breathe(list, weak, period); };
    }
    list.keep(
        engine::tweenTo(picture, {{{engine::Prop::XScale, grown}, {engine::Prop::YScale, grown}},
                                  options.growTime,
                                  delay,
                                  engine::Easing::InOutQuad,
                                  then}));
    return picture;
}

namespace {

const std::map<std::string, engine::Color>& textColours() {
    // Built on the first call, so it is ready even if a text is made early in start-up.
    static const std::map<std::string, engine::Color> colours = {
        {"B", color(30, 30, 60)},   {"W", color(250, 250, 250)}, {"G", color(0, 225, 0)},
        {"G2", color(0, 100, 0)},   {"R", color(255, 0, 0)},     {"R2", color(238, 57, 36)},
        {"O", color(247, 148, 30)}, {"S", color(92, 104, 120)},
    };
    return colours;
}

} // namespace

std::shared_ptr<engine::Text> createText(engine::Group* parent, const std::string& text,
                                         double size, const std::string& font, double x, double y,
                                         Align align, std::optional<std::string> colour) {
    auto label = std::make_shared<engine::Text>(text, font, size);
    label->x = x;
    label->y = y;
    if (align == Align::Left) {
        label->anchorX = 0;
        label->align = engine::TextAlign::Left;
    } else if (align == Align::Right) {
        label->anchorX = 1;
        label->align = engine::TextAlign::Right;
    }
    // No colour means "W". A name that is not in the table is no error: the text keeps the colour
    // it was made with.
    auto found = textColours().find(colour.value_or("W"));
    if (found != textColours().end()) label->color = found->second;
    // This font is stretched unevenly, so the drawn width is width * xScale, and a later setScale
    // would lose the proportions.
    if (font == FONT7) {
        label->xScale = 1.3;
        label->yScale = 1.15;
    }
    if (parent) parent->insert(label);
    return label;
}

std::shared_ptr<engine::Group> createBox(const std::string& caption, double width, double height,
                                         double size, int r, int g, int b, double strokeWidth,
                                         bool darkText, const std::string& caption2) {
    auto group = std::make_shared<engine::Group>();
    auto box = group->add<engine::Rect>(width, height);
    box->fill = color(r, g, b);
    box->stroke = {0, 0, 0, 1};
    box->strokeWidth = strokeWidth;
    engine::Color ink = darkText ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
    auto line = [&](const std::string& text, double y) {
        auto label = group->add<engine::Text>(text, FONT5, size);
        label->y = y;
        label->color = ink;
    };
    if (caption2.empty()) {
        line(caption, 0);
    } else {
        // Two lines stand at a third and two thirds of the height, measured from the centre: a box
        // 90 high has them at -15 and 15.
        line(caption, -height / 2 + height / 3);
        line(caption2, -height / 2 + 2 * height / 3);
    }
    return group;
}

namespace {

// A picture over the whole physical screen, centred, behind every screen.
std::shared_ptr<engine::Image> screenPicture(const std::string& path) {
    auto picture = std::make_shared<engine::Image>(path, Global.screenWidth + 2 * Global.visakX,
                                                   Global.screenHeight + 2 * Global.visakY);
    picture->x = Global.screenWidth / 2;
    picture->y = Global.screenHeight / 2;
    picture->coversScreen = true;
    stage().scenes()->insert(0, picture);
    // The picture has just gone in at the back; without this step a live globalBackGround in the
    // same group would lie in front of it and hide it.
    if (auto menuBackground = globalBackGround.lock()) menuBackground->toBack();
    return picture;
}

bool readable(const std::filesystem::path& file) {
    // Tests only that the file opens, not that it holds a picture.
    std::ifstream in(file, std::ios::binary);
    return static_cast<bool>(in);
}

} // namespace

std::shared_ptr<engine::Image> createBackgroudMeni() {
    return screenPicture("images/tables/backGround.jpg");
}

std::shared_ptr<engine::Image> createBackGroundGame() {
    if (info[INFO_BACKGROUND] == SHOP_CUSTOM_BACKGROUND) {
        auto photo = engine::pathFor(PHOTO_FILENAME, engine::Folder::Temporary);
        if (readable(photo)) return screenPicture(photo.string());
        // The stored choice is changed too, so the next game does not try the photo and show the
        // alert again.
        info[INFO_BACKGROUND] = SHOP_GREEN_CASINO;
        engine::ui::showAlert("Can't open photo!", "Default background will be used.", {OK});
    }
    // A value that names no table picture shows the default table (the value is left alone).
    int entry = chosenTableEntry();
    if (shopSettings[entry].backPicture.empty()) entry = SHOP_GREEN_CASINO;
    const ShopItem& item = shopSettings[entry];
    auto picture = screenPicture(item.backPicture);
    // Only the entries from green to red take their colour from the catalogue; other pictures
    // appear in their own colours.
    if (entry >= SHOP_GREEN_CASINO && entry <= SHOP_RED_CASINO)
        picture->tint = color(item.r, item.g, item.b);
    return picture;
}

std::string checkTextFont3(const std::string& text) {
    static const std::string signs = " {}+-><,.:;!'#$%&/@()_";
    std::string checked = text;
    // Goes byte by byte, so a letter of two UTF-8 bytes, such as é, becomes two question marks.
    for (char& c : checked) {
        bool alphanumeric =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric && signs.find(c) == std::string::npos) c = '?';
    }
    return checked;
}

std::string firstToUpper(const std::string& text) {
    std::string result = text;
    // Changes ASCII letters only: 'a' is 97 and becomes 65, 'A'. An empty text or any other first
    // character is left as it is.
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') result[0] = char(result[0] - 32);
    return result;
}

std::string shortName(const std::string& name, size_t characters) {
    static const std::string ellipsis = "...";
    if (engine::ui::characterCount(name) <= characters) return name;
    const size_t kept = characters > ellipsis.size() ? characters - ellipsis.size() : 0;
    return engine::ui::firstCharacters(name, kept) + ellipsis;
}

std::string trim(const std::string& text) {
    static const char* space = " \t\r\n\f\v";
    auto first = text.find_first_not_of(space);
    // A text that is empty or all white space ends here; past this point a last visible character
    // is certain to exist.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string upperText(const std::string& text) {
    std::string result;
    for (char32_t c : engine::fx::decodeText(text)) {
        // Capitals lie 32 below their small letters in ASCII and in this Latin range: é, 0xE9,
        // becomes É, 0xC9. The division sign 0xF7 is no letter, and ÿ, 0xFF, has its capital
        // elsewhere; letters outside both ranges stay unchanged.
        bool latinSmall = (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
        if (latinSmall) c -= 32;
        // Writes the character back as UTF-8 in one to four bytes. 0xC9 takes two: 0xC0 | 3 = 0xC3
        // and 0x80 | 9 = 0x89.
        if (c < 0x80) {
            result += char(c);
        } else if (c < 0x800) {
            result += char(0xC0 | (c >> 6));
            result += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            result += char(0xE0 | (c >> 12));
            result += char(0x80 | ((c >> 6) & 0x3F));
            result += char(0x80 | (c & 0x3F));
        } else {
            result += char(0xF0 | (c >> 18));
            result += char(0x80 | ((c >> 12) & 0x3F));
            result += char(0x80 | ((c >> 6) & 0x3F));
            result += char(0x80 | (c & 0x3F));
        }
    }
    return result;
}

double round(double x, int places) {
    if (places > 0) {
        double shift = std::pow(10.0, places);
        // Halves go up, towards positive infinity: 1.25 to one place is floor(13) / 10 = 1.3.
        // Unlike std::round, -2.5 to no places gives -2; a negative number of places counts as 0.
        return std::floor(x * shift + 0.5) / shift;
    }
    return std::floor(x + 0.5);
}

engine::Color color(double r, double g, double b) {
    // Maps 0 to 255 onto 0 to 1 without clamping, always opaque.
    return {r / 255, g / 255, b / 255, 1};
}
engine::Color color3(double r, double g, double b) {
    return color(r, g, b);
}
engine::Color color4(double r, double g, double b, double a) {
    // Alpha is on the 0 to 255 scale as well, so 128 is about half transparent.
    return {r / 255, g / 255, b / 255, a / 255};
}

namespace anchor {
// In all of these, 0 is the left or top edge and 1 the right or bottom one; the anchor is the
// point of the object that its x and y place.
void TopLeft(engine::DisplayObject& o) {
    o.setAnchor(0, 0);
}
void TopCenter(engine::DisplayObject& o) {
    o.setAnchor(0.5, 0);
}
void TopRight(engine::DisplayObject& o) {
    o.setAnchor(1, 0);
}
void CenterLeft(engine::DisplayObject& o) {
    o.setAnchor(0, 0.5);
}
void Center(engine::DisplayObject& o) {
    o.setAnchor(0.5, 0.5);
}
void CenterRight(engine::DisplayObject& o) {
    o.setAnchor(1, 0.5);
}
void BottomLeft(engine::DisplayObject& o) {
    o.setAnchor(0, 1);
}
void BottomCenter(engine::DisplayObject& o) {
    o.setAnchor(0.5, 1);
}
void BottomRight(engine::DisplayObject& o) {
    o.setAnchor(1, 1);
}
} // namespace anchor

namespace {

void printValue(const nlohmann::json& value, const std::string& indent) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Array items are numbered from 1, so the item at index 0 prints as [1]. key() is asked
        // only of objects, because the library throws when it is called on an array's iterator.
        std::string key =
            value.is_array() ? std::to_string(std::distance(value.begin(), it) + 1) : it.key();
        if (it->is_structured()) {
            engine::consoleLine(indent + "[" + key + "] => {");
            // Nested values recurse with four more spaces; an empty one prints just its opening
            // and closing lines.
            printValue(*it, indent + "    ");
            engine::consoleLine(indent + "}");
        } else {
            engine::consoleLine(indent + "[" + key + "] => " + it->dump());
        }
    }
}

} // namespace

void print_r(const nlohmann::json& value) {
    // A plain value has no items to walk, so it is printed on one line without braces; dump leaves
    // strings in their quotes.
    if (!value.is_structured()) {
        engine::consoleLine(value.dump());
        return;
    }
    engine::consoleLine("{");
    printValue(value, "    ");
    engine::consoleLine("}");
}
