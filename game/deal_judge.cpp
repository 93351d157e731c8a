#include "game/deal_judge.h"

#include "game/deck.h"
#include "game/rules.h"
#include "protocol/deal_number.h"

#include <freecell-solver/fcs_move.h>
#include <freecell-solver/fcs_user.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// How many iterations the search makes between looks at the clock and the stop flag.
constexpr long long ITERATIONS_PER_LOOK = 2000;

struct SolverInstance {
    SolverInstance() : handle(freecell_solver_user_alloc()) {}
    ~SolverInstance() {
        if (handle) freecell_solver_user_free(handle);
    }
    SolverInstance(const SolverInstance&) = delete;
    SolverInstance& operator=(const SolverInstance&) = delete;
    void* handle;
};

TableModel dealtTable(const protocol::Deck& deck) {
    TableModel model;
    for (int i = 0; i < protocol::DECK_SIZE; ++i)
        addToColumn(model, deck[i], dealtColumn(i + 1));
    model.busy = false;
    return model;
}

// One move of the solver's solution, in our piles: a single card, or a run of `cards` from
// column to column.
struct SolverStep {
    SolutionMove move;
    int cards = 1;
};

// The solver's columns and free cells count from 0 in the board's order; a card going home goes
// to the home cell of its suit (found when it is played).
bool translate(const fcs_move_t& move, SolverStep& out) {
    int src = fcs_move_get_src_stack(move) + 1, dest = fcs_move_get_dest_stack(move) + 1;
    switch (fcs_move_get_type(move)) {
    case FCS_MOVE_TYPE_STACK_TO_STACK:
        out = {{{Area::Column, src}, {Area::Column, dest}}, fcs_move_get_num_cards_in_seq(move)};
        return out.cards >= 1;
    case FCS_MOVE_TYPE_STACK_TO_FREECELL:
        out = {{{Area::Column, src}, {Area::FreeCell, dest}}};
        return true;
    case FCS_MOVE_TYPE_FREECELL_TO_STACK:
        out = {{{Area::FreeCell, src}, {Area::Column, dest}}};
        return true;
    case FCS_MOVE_TYPE_FREECELL_TO_FREECELL:
        out = {{{Area::FreeCell, src}, {Area::FreeCell, dest}}};
        return true;
    case FCS_MOVE_TYPE_STACK_TO_FOUNDATION:
        out = {{{Area::Column, src}, {Area::HomeCell, 0}}};
        return true;
    case FCS_MOVE_TYPE_FREECELL_TO_FOUNDATION:
        out = {{{Area::FreeCell, src}, {Area::HomeCell, 0}}};
        return true;
    default:
        return false; // another game's move
    }
}

// The moves of the solution found; false when one is not a move of this game.
bool readSolution(void* solver, std::vector<SolverStep>& steps) {
    fcs_move_t move;
    while (freecell_solver_user_get_next_move(solver, &move) == 0) {
        auto type = fcs_move_get_type(move);
        if (type == FCS_MOVE_TYPE_CANONIZE || type == FCS_MOVE_TYPE_SEPARATOR ||
            type == FCS_MOVE_TYPE_NULL)
            continue;
        SolverStep step;
        if (!translate(move, step)) return false;
        steps.push_back(step);
    }
    return true;
}

// Whether the lifted card may go onto `to` by the rules.
bool takes(const TableModel& model, Pile to) {
    int m = model.lifted.cards.front();
    switch (to.area) {
    case Area::Column: {
        int top = columnTop(model, to.idx);
        return top == 0 || canStackOn(model, m, top);
    }
    case Area::FreeCell:
        return model.freeCells[to.idx] == 0;
    case Area::HomeCell:
        return canGoHome(model, m, to.idx);
    case Area::None:
        break;
    }
    return false;
}

// A table that takes single-card moves only as the rules allow them, and keeps those it took.
class Replay {
  public:
    explicit Replay(const protocol::Deck& deck) : model_(dealtTable(deck)) {}

    // Plays one card; false when the rules refuse it.
    bool play(SolutionMove move) {
        if (won_ || !valid(move.from) || move.from.area == Area::HomeCell) return false;
        int m = move.from.area == Area::Column ? columnTop(model_, move.from.idx)
                                               : cardInCell(model_, move.from);
        if (m == 0 || runLength(model_, m) != 1) return false;
        if (move.to.area == Area::HomeCell) move.to = {Area::HomeCell, firstHomeFor(model_, m)};
        if (!valid(move.to)) return false;
        liftCard(model_, m);
        if (!takes(model_, move.to)) return false;
        won_ = placeCard(model_, move.to).gameWon;
        played_.push_back(move);
        return true;
    }

    // Moves the top `cards` of column `from` onto column `to` card by card, through the empty
    // free cells and the empty columns other than the two, as a player would.
    bool playRun(int cards, int from, int to) {
        std::vector<int> emptyColumns;
        for (int c = 1; c <= 8; ++c)
            if (c != from && c != to && model_.columns[c].empty()) emptyColumns.push_back(c);
        return moveRun(cards, from, to, emptyColumns);
    }

    bool won() const { return won_; }
    std::vector<SolutionMove> played() && { return std::move(played_); }

  private:
    static bool valid(Pile pile) {
        int last = pile.area == Area::Column ? 8 : 4;
        return pile.area != Area::None && pile.idx >= 1 && pile.idx <= last;
    }

    bool moveRun(int cards, int from, int to, std::vector<int> emptyColumns) {
        std::vector<int> freeCells;
        for (int f = 1; f <= 4; ++f)
            if (model_.freeCells[f] == 0) freeCells.push_back(f);
        int viaCells = static_cast<int>(freeCells.size()) + 1;
        if (cards <= viaCells) {
            for (int k = 0; k < cards - 1; ++k)
                if (!play({{Area::Column, from}, {Area::FreeCell, freeCells[k]}})) return false;
            if (!play({{Area::Column, from}, {Area::Column, to}})) return false;
            for (int k = cards - 2; k >= 0; --k)
                if (!play({{Area::FreeCell, freeCells[k]}, {Area::Column, to}})) return false;
            return true;
        }
        if (emptyColumns.empty()) return false;
        // The upper part waits in an empty column while the lower part moves, then follows it.
        int aside = emptyColumns.back();
        emptyColumns.pop_back();
        int upper = std::min(cards - 1, viaCells << emptyColumns.size());
        return moveRun(upper, from, aside, emptyColumns) &&
               moveRun(cards - upper, from, to, emptyColumns) &&
               moveRun(upper, aside, to, emptyColumns);
    }

    TableModel model_;
    std::vector<SolutionMove> played_;
    bool won_ = false;
};

} // namespace

bool replaysToAWin(const protocol::Deck& deck, const std::vector<SolutionMove>& solution) {
    Replay replay(deck);
    for (const SolutionMove& move : solution)
        if (!replay.play(move)) return false;
    return replay.won();
}

Judgement judgeDeal(const protocol::Deck& deck, const VerdictBounds& bounds,
                    const std::atomic<bool>& stop) {
    Judgement judgement;
    judgement.verdict = Verdict::NotDecided;
    SolverInstance solver;
    if (!solver.handle) return judgement;
    auto deadline = std::chrono::steady_clock::now() + bounds.time;
    long long limit = std::min(ITERATIONS_PER_LOOK, bounds.iterations);
    freecell_solver_user_limit_iterations_long(solver.handle, limit);
    int state = freecell_solver_user_solve_board(solver.handle, protocol::boardText(deck).c_str());
    while (state == FCS_STATE_SUSPEND_PROCESS && limit < bounds.iterations && !stop.load() &&
           std::chrono::steady_clock::now() < deadline) {
        limit = std::min(limit + ITERATIONS_PER_LOOK, bounds.iterations);
        freecell_solver_user_limit_iterations_long(solver.handle, limit);
        state = freecell_solver_user_resume_solution(solver.handle);
    }
    judgement.iterations = freecell_solver_user_get_num_times_long(solver.handle);
    if (state == FCS_STATE_IS_NOT_SOLVEABLE) {
        judgement.verdict = Verdict::NotWinnable;
        return judgement;
    }
    std::vector<SolverStep> steps;
    if (state != FCS_STATE_WAS_SOLVED || !readSolution(solver.handle, steps)) return judgement;
    // Believed only once our rules have played it to a win, card by card.
    Replay replay(deck);
    for (const SolverStep& step : steps) {
        bool played = step.cards == 1
                          ? replay.play(step.move)
                          : replay.playRun(step.cards, step.move.from.idx, step.move.to.idx);
        if (!played) return judgement;
    }
    if (!replay.won()) return judgement;
    judgement.verdict = Verdict::Winnable;
    judgement.solution = std::move(replay).played();
    return judgement;
}
