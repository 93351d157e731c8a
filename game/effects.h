#pragma once
// The short-lived decorations of play: captions in the caption layer, the "+" points caption and
// the bursts of suit particles. These are the entry points play calls; the full animations (the
// bitmap font with its letters flying, the particle emitters) come with the game screen.

#include "engine/display/display.h"

#include <memory>
#include <string>

constexpr int CAPTION_KHAKI = 1;
constexpr int CAPTION_GREEN = 2;
constexpr int CAPTION_RED = 3;
// outDelay of a caption that stays up for good.
constexpr int CAPTION_STAYS = -1;

// Where a caption stands: at the top of the screen (below a banner), or `offset` above the middle.
struct CaptionY {
    bool atTop = false;
    double offset = 0;
};
inline constexpr CaptionY CAPTION_TOP{true, 0};

// The group captions go into (above the table); captions are dropped while there is none.
void setCaptionLayer(const std::shared_ptr<engine::Group>& layer);
// A caption; returned to the caller (and kept out of the caption layer) when `standalone` is set.
std::shared_ptr<engine::DisplayObject> printFall2(const std::string& text, CaptionY yOffset = {},
                                                  int outDelay = 1000, int colour = 0,
                                                  double scale = 1.2, bool fromBelow = false,
                                                  bool standalone = false);
// The "+" points caption at a screen position.
void printFall(const std::string& text, double x, double y);
// Deletes everything in the caption layer.
void removeCaptions();

void particleInit();
// Sets the suit's emitter to the camera's scale before a burst.
void particleScale(int suit, double scale);
// A burst of the suit's particles at the screen position (x, y).
void particleEmitter(double x, double y, int suit);
void particleCleanUp();

// The snow of suit symbols after a win: the rate wanders by up to `step` every `periodMs`, kept
// within [minRate, maxRate].
namespace snow {
void init(int minRate, int maxRate, int step, int periodMs);
void start();
void cleanUp();
} // namespace snow
