#include "game/captions.h"

#include "app/flags.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/shared.h"
#include "game/camera.h"
#include "storage/rows.h"

#include "engine/anim/tween.h"
#include "engine/fx/bitmap_text.h"

using engine::fx::BitmapText;
using engine::fx::LetterPhase;
using engine::fx::LetterState;
using engine::fx::LetterTransition;

namespace {

engine::Weak<engine::Group> captionLayer;
engine::Weak<const TableCamera> bannerCamera; // the camera a banner moved

constexpr double CHAR_SPACING = -8;
// Captions are kept this much narrower than the screen.
constexpr double CAPTION_MARGIN = 300;
constexpr double TOP_Y = 40;
// Kept free above the top captions while the banner has not said how high it is.
constexpr double UNKNOWN_BANNER_HEIGHT = 80;
// The camera is told the banner height plus this gap.
constexpr double BANNER_GAP = 6;
constexpr engine::Millis LETTER_STEP_MS = 50;
constexpr engine::Millis FLIGHT_MS = 500;
// How long a caption that "stays" waits before leaving.
constexpr engine::Millis STAYS_MS = 1000000;

std::shared_ptr<engine::Group> liveLayer() {
    auto layer = captionLayer.lock();
    return layer && !layer->isRemoved() ? layer : nullptr;
}

// Room kept for a banner above the top captions, only while a banner is shown (ads not removed,
// banners on): the banner's reported height, or a guess until it reports.
double bannerRoom() {
    if (noBanners || shopSettings[SHOP_AD_FREE].value != 0) return 0;
    if (auto camera = bannerCamera.lock(); camera && camera->adOffset > 0)
        return camera->adOffset - BANNER_GAP;
    return UNKNOWN_BANNER_HEIGHT;
}

engine::Color captionColour(CaptionColour colour) {
    switch (colour) {
    case CaptionColour::Khaki:
        return color(240, 230, 140);
    case CaptionColour::Green:
        return color(0, 255, 0);
    case CaptionColour::Red:
        return color(255, 0, 0);
    case CaptionColour::FontOwn:
        break;
    }
    return {}; // the font's own colours
}

engine::fx::Wobble captionWobble(double scaleRange, double rotationRange) {
    engine::fx::Wobble wobble;
    wobble.frequency = 600;
    wobble.xScaleRange = wobble.yScaleRange = scaleRange;
    wobble.rotationRange = rotationRange;
    wobble.xRange = wobble.yRange = 1;
    return wobble;
}

std::shared_ptr<BitmapText> makeCaption(const std::string& text, double x, double y, double scale) {
    auto caption = std::make_shared<BitmapText>(FONT2, text, CHAR_SPACING);
    caption->name = text;
    caption->x = x;
    caption->y = y;
    caption->setScale(scale);
    return caption;
}

// Stops a caption's letter flights and wobble and takes it out of the tree.
void dropCaption(const engine::DisplayRef& object) {
    if (auto text = std::dynamic_pointer_cast<BitmapText>(object))
        for (int i = 0; i < text->letterCount(); ++i)
            engine::cancelTweensOf(text->letter(i).get());
    engine::cancelTweensOf(object.get());
    deleteObject(object);
}

} // namespace

void setCaptionLayer(const std::shared_ptr<engine::Group>& layer,
                     const std::shared_ptr<const TableCamera>& camera) {
    captionLayer = layer;
    bannerCamera = camera;
}

std::shared_ptr<engine::DisplayObject> printFall2(const std::string& text,
                                                  const CaptionStyle& style) {
    auto layer = liveLayer();
    if (!layer && !style.standalone) return nullptr;
    double w = Global.screenWidth, h = Global.screenHeight;
    double y = style.yOffset.atTop ? TOP_Y + bannerRoom() : h / 2 - style.yOffset.offset;
    auto caption = makeCaption(text, w / 2, y, style.scale);
    // Measured as drawn, at its scale: a caption never comes nearer the edges than the margin.
    caption->shrinkToFit(w - CAPTION_MARGIN);
    caption->tint = captionColour(style.colour);
    caption->startWobble(captionWobble(0.05, 1));
    // Half the screen height away, in the caption's own units.
    LetterState away{0, (style.fromBelow ? h / 2 : -h / 2) / caption->yScale, 0, 1};
    LetterTransition flight;
    flight.in = LetterPhase{away, 0, LETTER_STEP_MS, FLIGHT_MS, engine::Easing::OutExpo};
    flight.out = LetterPhase{away, style.outDelay == CAPTION_STAYS ? STAYS_MS : style.outDelay,
                             LETTER_STEP_MS, FLIGHT_MS, engine::Easing::InExpo};
    flight.deleteWhenDone = true;
    caption->transition(flight);
    if (style.standalone) return caption;
    layer->insert(caption);
    return nullptr;
}

void printFall(const std::string& text, double x, double y) {
    auto layer = liveLayer();
    if (!layer) return;
    auto caption = makeCaption(text, x, y, 1.2);
    caption->tint = captionColour(CaptionColour::Green);
    caption->startWobble(captionWobble(0.1, 10));
    LetterTransition flight;
    // All letters at once, from a speck; then 120 units up while fading.
    flight.in = LetterPhase{{0, 0, 1, 0}, 1000, 0, 1500, engine::Easing::OutExpo};
    flight.out =
        LetterPhase{{0, -120 / caption->yScale, 0, 1}, 2000, 0, 600, engine::Easing::InExpo};
    flight.deleteWhenDone = true;
    caption->transition(flight);
    layer->insert(caption);
}

void removeCaptions() {
    auto layer = captionLayer.lock();
    if (!layer) return;
    auto captions = layer->children();
    for (auto& caption : captions)
        dropCaption(caption);
}
