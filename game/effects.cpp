#include "game/effects.h"

#include "app/globals.h"
#include "app/screen_kit_setup.h"

#include "engine/anim/timer.h"

#include <vector>

namespace {

engine::Weak<engine::Group> captionLayer;
std::vector<engine::Timer> captionTimers;

// A plain text stands in for the animated caption: it shows for as long as the caption would.
std::shared_ptr<engine::Text> captionText(const std::string& text, double x, double y, int colour,
                                          double scale) {
    auto caption = std::make_shared<engine::Text>(text, FONT5, 40);
    caption->name = text;
    caption->x = x;
    caption->y = y;
    caption->setScale(scale);
    if (colour == CAPTION_KHAKI) caption->color = {240 / 255.0, 230 / 255.0, 140 / 255.0, 1};
    if (colour == CAPTION_GREEN) caption->color = {0, 1, 0, 1};
    if (colour == CAPTION_RED) caption->color = {1, 0, 0, 1};
    return caption;
}

void showFor(const std::shared_ptr<engine::Text>& caption, int shownMs) {
    auto layer = captionLayer.lock();
    if (!layer || layer->isRemoved()) return;
    layer->insert(caption);
    engine::Weak<engine::Text> weak = caption;
    std::erase_if(captionTimers, [](const engine::Timer& t) { return !t.isActive(); });
    captionTimers.push_back(engine::performWithDelay(shownMs, [weak] {
        if (auto c = weak.lock()) c->removeSelf();
    }));
}

} // namespace

void setCaptionLayer(const std::shared_ptr<engine::Group>& layer) {
    captionLayer = layer;
}

std::shared_ptr<engine::DisplayObject> printFall2(const std::string& text, CaptionY yOffset,
                                                  int outDelay, int colour, double scale, bool,
                                                  bool standalone) {
    double y = yOffset.atTop ? 40 : Global.screenHeight / 2 - yOffset.offset;
    auto caption = captionText(text, Global.screenWidth / 2, y, colour, scale);
    if (standalone) return caption;
    if (outDelay != CAPTION_STAYS) {
        showFor(caption, outDelay + 500);
    } else if (auto layer = captionLayer.lock()) {
        layer->insert(caption);
    }
    return nullptr;
}

void printFall(const std::string& text, double x, double y) {
    showFor(captionText(text, x, y, CAPTION_GREEN, 1.2), 1000 + 2000 + 600);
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
