#pragma once
// Where everything lies on the table, in table coordinates (origin at the screen centre, y down).
// Input, camera and effects all read positions from here.

#include "engine/display/matrix.h"

// Free cell i (1..4), a row at the top left of centre, cell 1 nearest the centre.
engine::Point freeCellPosition(int i);
// Home cell i (1..4), a row at the top right of centre, cell 1 nearest the centre.
engine::Point homeCellPosition(int i);
// y of row 1 of the columns: below the home cells.
double rowOneY();
double columnX(int column);
engine::Point cardPosition(int column, int row);
// How far below a card the k-th card stacked on it lies (k = 1 for the card right on it).
double stackOffset(int k);
// The shadow under a lifted run of `cards` cards, in the run's group: its centre's y and height.
struct RunShadow {
    double y = 0, height = 0;
};
RunShadow runShadow(int cards);
// The deck, below the bottom edge of the screen, horizontally centred.
engine::Point deckPosition();

// Screen positions (content units), for what lies outside the table.
// Where the camera holds the table's origin when it is neither scrolled nor moved for ads.
engine::Point cameraHomePosition();
// The top of the column area, 5 above the row-1 cards, in table coordinates (known before the
// table is built, as the camera that holds it needs it first).
double columnAreaTop();
// The lowest the columns may reach, in table coordinates; a challenge keeps room for the time bar.
double columnAreaBottom(bool challenge);
// The challenge time bar's right end: the bottom right corner of the screen, letterbox bands
// included.
engine::Point timeBarAnchor();
