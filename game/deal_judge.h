#pragma once
// A solver's judgement of a deal by this game's rules. Single-card moves suffice (to a free cell,
// a column or a home cell): a run the solver moves at once is played card by card through the
// empty free cells and columns, as a player would. The search is bounded in iterations and time;
// a solution it finds is believed only once our own rules have replayed it to a win, card by
// card. Nothing here needs the engine or a thread of its own, so the game server judges the
// day's deal exactly as the game judges its deals.

#include "game/table_model.h"
#include "protocol/deck_text.h"

#include <atomic>
#include <chrono>
#include <vector>

enum class Verdict { Unknown, Winnable, NotWinnable, NotDecided };

// The search keeps every position it has seen, about 1 kB each: the iteration bound is also its
// bound in memory (about 100 MB).
struct VerdictBounds {
    long long iterations = 100'000;
    std::chrono::milliseconds time{2000};
};

// One single-card move of a solution.
struct SolutionMove {
    Pile from;
    Pile to;
};

struct Judgement {
    Verdict verdict = Verdict::Unknown;
    std::vector<SolutionMove> solution; // single-card moves our rules replayed to a win
    long long iterations = 0;
};

// Judges the deal; `stop` ends the search early, undecided.
Judgement judgeDeal(const protocol::Deck& deck, const VerdictBounds& bounds,
                    const std::atomic<bool>& stop);

// Whether the rules take each move in turn, from the dealt table, and the last one wins.
bool replaysToAWin(const protocol::Deck& deck, const std::vector<SolutionMove>& solution);
