#include "game/layout.h"

#include "app/globals.h"

namespace {
double contentHeight() {
    return Global.screenHeight;
}
} // namespace

engine::Point freeCellPosition(int i) {
    double w = cardSettings.width, h = cardSettings.height;
    return {-(i - 1) * (w + 4) - 108, -contentHeight() / 2 + (h - 4) / 2 + 15};
}

engine::Point homeCellPosition(int i) {
    double w = cardSettings.width, h = cardSettings.height;
    return {(i - 1) * (w + 22) + 46, -contentHeight() / 2 + (h + 20) / 2 + 5};
}

double rowOneY() {
    // A home cell is taken as card height + 20 tall, so row 1's cards begin 20 below its bottom
    // edge.
    return homeCellPosition(1).y + (cardSettings.height + 20) + 10;
}

double columnX(int column) {
    return cardSettings.firstCardLeftX + cardSettings.spaceNextCard * (column - 1);
}

engine::Point cardPosition(int column, int row) {
    return {columnX(column), cardSettings.Y + stackOffset(row - 1)};
}

double stackOffset(int k) {
    return k * cardSettings.yO;
}

RunShadow runShadow(int cards) {
    // Reaches from the top of the first card to the bottom of the last: with yO 30, three cards
    // give a centre at 30 and a height of card height + 60.
    return {stackOffset(cards - 1) / 2, cardSettings.height + stackOffset(cards - 1)};
}

engine::Point deckPosition() {
    // Home cells lie near the top edge, so adding a whole screen height and 250 puts the deck's
    // centre below the bottom edge.
    return {0, homeCellPosition(4).y + 250 + contentHeight()};
}

engine::Point cameraHomePosition() {
    return {Global.screenWidth / 2, contentHeight() / 2};
}

double columnAreaTop() {
    return rowOneY() - cardSettings.height / 2 - 5;
}

double columnAreaBottom(bool challenge) {
    return contentHeight() / 2 - 5 - (challenge ? 5 : 0);
}

engine::Point timeBarAnchor() {
    return {Global.screenWidth + Global.visakX, contentHeight() + Global.visakY};
}
