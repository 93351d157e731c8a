#pragma once
// Where a quick game's deal comes from: a classic deal number, chosen or drawn at random. With
// "Winnable deals only" a random deal is drawn again until its verdict is winnable; that is
// judged ahead, in the background, so a new game begins at once on a deal already judged.

#include "game/deal_verdict.h"

// A deal number drawn from the one seeded generator.
int drawDealNumber();

// Makes the deck and the deal order of a new quick game: the fixed deal of the run, else the
// chosen classic deal (once), else a random one. quickDeal.number names it (0 for a fixed deal).
// Answers the deal's verdict when it is known already.
Verdict prepareQuickDeal();

// Starts judging the next random deal ahead, unless one is judged winnable or being judged, or
// "Winnable deals only" is off.
void judgeNextDealAhead();
// Forgets the deal judged ahead (a new run starts from its own seed).
void forgetDealAhead();
