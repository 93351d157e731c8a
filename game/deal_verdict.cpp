#include "game/deal_verdict.h"

#include "game/rules.h"
#include "protocol/deal_number.h"

#include <freecell-solver/fcs_move.h>
#include <freecell-solver/fcs_user.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// The solver's own moves that make one card change its place (tests 0 and 1 send top cards
// home; A to E are the atomic moves between columns and free cells).
constexpr const char* SINGLE_CARD_MOVES = "[01][ABCDE]";
// How many iterations the search makes between looks at the clock and the stop flag.
constexpr long long ITERATIONS_PER_LOOK = 2000;

DealJudge& replacedJudge() {
    static DealJudge judge;
    return judge;
}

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
        addToColumn(model, deck[i], i % 8 + 1);
    model.busy = false;
    return model;
}

// The solver's move in our piles: its columns and free cells count from 0 in the board's order;
// a card going home goes to the home cell of its suit.
bool translate(const fcs_move_t& move, SolutionMove& out) {
    int src = fcs_move_get_src_stack(move) + 1, dest = fcs_move_get_dest_stack(move) + 1;
    switch (fcs_move_get_type(move)) {
    case FCS_MOVE_TYPE_STACK_TO_STACK:
        out = {{Area::Column, src}, {Area::Column, dest}};
        return fcs_move_get_num_cards_in_seq(move) == 1;
    case FCS_MOVE_TYPE_STACK_TO_FREECELL:
        out = {{Area::Column, src}, {Area::FreeCell, dest}};
        return true;
    case FCS_MOVE_TYPE_FREECELL_TO_STACK:
        out = {{Area::FreeCell, src}, {Area::Column, dest}};
        return true;
    case FCS_MOVE_TYPE_FREECELL_TO_FREECELL:
        out = {{Area::FreeCell, src}, {Area::FreeCell, dest}};
        return true;
    case FCS_MOVE_TYPE_STACK_TO_FOUNDATION:
        out = {{Area::Column, src}, {Area::HomeCell, 0}};
        return true;
    case FCS_MOVE_TYPE_FREECELL_TO_FOUNDATION:
        out = {{Area::FreeCell, src}, {Area::HomeCell, 0}};
        return true;
    default:
        return false; // a move of several cards at once, or another game's
    }
}

// The moves of the solution found; false when one is not a single-card move we know.
bool readSolution(void* solver, std::vector<SolutionMove>& solution) {
    fcs_move_t move;
    while (freecell_solver_user_get_next_move(solver, &move) == 0) {
        auto type = fcs_move_get_type(move);
        if (type == FCS_MOVE_TYPE_CANONIZE || type == FCS_MOVE_TYPE_SEPARATOR ||
            type == FCS_MOVE_TYPE_NULL)
            continue;
        SolutionMove ours;
        if (!translate(move, ours)) return false;
        solution.push_back(ours);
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

} // namespace

bool replaysToAWin(const protocol::Deck& deck, const std::vector<SolutionMove>& solution) {
    TableModel model = dealtTable(deck);
    for (const SolutionMove& move : solution) {
        bool fromColumn = move.from.area == Area::Column;
        if (move.from.idx < 1 || move.from.idx > (fromColumn ? 8 : 4)) return false;
        int m = fromColumn ? columnTop(model, move.from.idx) : cardInCell(model, move.from);
        if (m == 0 || move.from.area == Area::HomeCell || runLength(model, m) != 1) return false;
        Pile to =
            move.to.area == Area::HomeCell ? Pile{Area::HomeCell, firstHomeFor(model, m)} : move.to;
        int last = to.area == Area::Column ? 8 : 4;
        if (to.idx < 1 || to.idx > last) return false;
        liftCard(model, m);
        if (!takes(model, to)) return false;
        if (placeCard(model, to).gameWon) return &move == &solution.back();
    }
    return false;
}

Judgement judgeDeal(const protocol::Deck& deck, const VerdictBounds& bounds,
                    const std::atomic<bool>& stop) {
    Judgement judgement{.verdict = Verdict::NotDecided};
    SolverInstance solver;
    if (!solver.handle) return judgement;
    char* error = nullptr;
    if (freecell_solver_user_set_tests_order(solver.handle, SINGLE_CARD_MOVES, &error) != 0) {
        std::free(error);
        return judgement;
    }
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
    } else if (state == FCS_STATE_WAS_SOLVED && readSolution(solver.handle, judgement.solution) &&
               replaysToAWin(deck, judgement.solution)) {
        judgement.verdict = Verdict::Winnable;
    } else {
        judgement.solution.clear();
    }
    return judgement;
}

std::string verdictCaption(Verdict verdict) {
    switch (verdict) {
    case Verdict::Winnable:
        return "WINNABLE";
    case Verdict::NotWinnable:
        return "NOT WINNABLE";
    case Verdict::NotDecided:
        return "NOT DECIDED";
    case Verdict::Unknown:
        break;
    }
    return "";
}

void setDealJudge(DealJudge judge) {
    replacedJudge() = std::move(judge);
}

void DealVerdict::judge(const protocol::Deck& deck, std::function<void(Verdict)> known) {
    stop();
    verdict_ = Verdict::Unknown;
    DealJudge judge = replacedJudge();
    if (!judge)
        judge = [](const protocol::Deck& d, const std::atomic<bool>& halt) {
            return judgeDeal(d, {}, halt);
        };
    job_ = engine::runInBackground<Judgement>(
        [deck, judge = std::move(judge)](const std::atomic<bool>& halt) {
            return judge(deck, halt);
        },
        [this, known = std::move(known)](Judgement judgement) {
            verdict_ = judgement.verdict;
            if (known) known(verdict_);
        });
}
