/*
 * Puts captions into a layer that the screen supplies and takes them away again by timer.
 * printFall2 and printFall build a caption and hand it to showFor, which inserts it and schedules
 * its removal. The layer is held weakly, so it lives only as long as its owners keep it, and a
 * caption made without one is dropped.
 */
#include "game/effects.h"

#include "app/globals.h"

#include "engine/anim/timer.h"

#include <vector>

namespace {

engine::Weak<engine::Group> captionLayer;
std::vector<engine::Timer> captionTimers;

// Until the bitmap-font captions arrive, a caption is an empty group named by its text, standing
// where the caption would and for as long as it would.
std::shared_ptr<engine::Group> captionMark(const std::string& text, double x, double y,
                                           double scale) {
    auto caption = std::make_shared<engine::Group>();
    caption->name = text;
    caption->x = x;
    caption->y = y;
    caption->setScale(scale);
    return caption;
}

void showFor(const std::shared_ptr<engine::Group>& caption, int shownMs) {
    auto layer = captionLayer.lock();
    if (!layer || layer->isRemoved()) return;
    layer->insert(caption);
    engine::Weak<engine::Group> weak = caption;
    // Timers that have run are swept out here, so the list does not grow with every caption of a
    // long game.
    std::erase_if(captionTimers, [](const engine::Timer& t) { return !t.isActive(); });
    captionTimers.push_back(engine::performWithDelay(shownMs, [weak] {
        if (auto c = weak.lock()) c->removeSelf();
    }));
}

} // namespace

void setCaptionLayer(const std::shared_ptr<engine::Group>& layer) {
    captionLayer = layer;
}

// Returns null unless standalone is set. A standalone caption gets neither layer nor timer, so
// outDelay has no effect on it and the caller must place and remove it.
std::shared_ptr<engine::DisplayObject> printFall2(const std::string& text, CaptionY yOffset,
                                                  int outDelay, int, double scale, bool,
                                                  bool standalone) {
    double y = yOffset.atTop ? 40 : Global.screenHeight / 2 - yOffset.offset;
    auto caption = captionMark(text, Global.screenWidth / 2, y, scale);
    if (standalone) return caption;
    // The default delay of 1000 shows the caption for 1500 ms; one that stays gets no timer and
    // stands until removeCaptions empties the layer.
    if (outDelay != CAPTION_STAYS) {
        showFor(caption, outDelay + 500);
    } else if (auto layer = captionLayer.lock()) {
        layer->insert(caption);
    }
    return nullptr;
}

void printFall(const std::string& text, double x, double y) {
    showFor(captionMark(text, x, y, 1.2), 1000 + 2000 + 600);
}

void removeCaptions() {
    for (auto& timer : captionTimers)
        timer.cancel();
    captionTimers.clear();
    if (auto layer = captionLayer.lock()) layer->removeAll();
}

void particleInit() {}
void particleScale(int, double) {}
void particleEmitter(double, double, int) {}
void particleCleanUp() {}

namespace snow {
void init(int, int, int, int) {}
void start() {}
void cleanUp() {}
} // namespace snow
