#pragma once
// Where a quick game's deal comes from: a classic deal number, chosen or drawn at random.

// A deal number drawn from the one seeded generator.
int drawDealNumber();

// Makes the deck and the deal order of a new quick game: the fixed deal of the run, else the
// chosen classic deal (once), else a random one. quickDeal.number names it (0 for a fixed deal).
void prepareQuickDeal();
