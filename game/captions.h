#pragma once
// The animated captions of the game screen: bitmap-font lines whose letters fly in one after
// another, wobble while they stand, and fly out again, and the "+" points caption of a card sent
// home. Captions live in the caption layer above the table.

#include "engine/display/display.h"

#include <memory>
#include <string>

enum class CaptionColour { FontOwn = 0, Khaki = 1, Green = 2, Red = 3 };
// outDelay of a caption that stays up for good.
constexpr int CAPTION_STAYS = -1;

// Where a caption stands: at the top of the screen (below a banner), or `offset` above the middle.
struct CaptionY {
    bool atTop = false;
    double offset = 0;
};
inline constexpr CaptionY CAPTION_TOP{true, 0};
// Above the middle of the screen by `offset`.
constexpr CaptionY captionAboveMiddle(double offset) {
    return {false, offset};
}

// How a caption stands and moves: where, how long it stays, its colour and scale, whether its
// letters come from below, and whether it goes to the caller instead of the caption layer.
struct CaptionStyle {
    CaptionY yOffset{};
    int outDelay = 1000;
    CaptionColour colour = CaptionColour::FontOwn;
    double scale = 1.2;
    bool fromBelow = false;
    bool standalone = false;
};

class TableCamera;

// The group captions go into (above the table); captions are dropped while there is none. The
// top captions keep below the banner that moved `camera`, if any.
void setCaptionLayer(const std::shared_ptr<engine::Group>& layer,
                     const std::shared_ptr<const TableCamera>& camera = nullptr);
// A caption whose letters come in from above (from below with `fromBelow`) and leave the same way
// `outDelay` ms after they have come in, after which it deletes itself. With `standalone` it is
// returned to the caller instead of going into the caption layer.
std::shared_ptr<engine::DisplayObject> printFall2(const std::string& text,
                                                  const CaptionStyle& style = {});
// The "+" points caption at a screen position: it grows in, rises away and deletes itself.
void printFall(const std::string& text, double x, double y);
// Deletes everything in the caption layer, stopping the captions' flights and wobbles.
void removeCaptions();
