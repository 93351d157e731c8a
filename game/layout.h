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
// The deck, below the bottom edge of the screen, horizontally centred.
engine::Point deckPosition();
