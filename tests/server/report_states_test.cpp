// Every result report on every state of a challenge game, by each of its players and by an
// outsider: what is answered and what the game holds afterwards. The usual road is that the host
// plays at once and reports while the game still waits for an opponent.

#include "players.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace servertest {
namespace {

using nlohmann::json;

enum class State {
    Waiting,          // nobody joined, no result
    WaitingHostIn,    // nobody joined, the host's result in
    HostInBeforeJoin, // the host reported while waiting, then someone joined
    Joined,
    HostIn,
    JoinerIn,
    Decided,
    SweptHostIn, // closed as disconnected: the joiner's result missing
    SweptNoneIn, // closed as disconnected: both missing
};
enum class By { Host, Joiner, Outsider };

// Setting up a state reports 300 points; the report under test reports 105, so the score seen
// afterwards tells which result stands.
constexpr int SET_UP_SCORE = 300, REPORTED_SCORE = 105;

struct Case {
    State state;
    By by;
    std::string answer;
    int statusAfter;   // the game's status in its host's list (9: decided)
    int ownScoreAfter; // the reporter's score in his own list (0: none stored)
};

const std::vector<Case> CASES = {
    {State::Waiting, By::Host, "OK", 0, REPORTED_SCORE},
    {State::Waiting, By::Outsider, "e4", 0, 0},
    {State::WaitingHostIn, By::Host, "OK", 0, SET_UP_SCORE},
    {State::WaitingHostIn, By::Outsider, "e4", 0, 0},
    {State::HostInBeforeJoin, By::Host, "OK", 0, SET_UP_SCORE},
    {State::HostInBeforeJoin, By::Joiner, "OK", 9, REPORTED_SCORE},
    {State::HostInBeforeJoin, By::Outsider, "e4", 0, 0},
    {State::Joined, By::Host, "OK", 0, REPORTED_SCORE},
    {State::Joined, By::Joiner, "OK", 0, REPORTED_SCORE},
    {State::Joined, By::Outsider, "e4", 0, 0},
    {State::HostIn, By::Host, "OK", 0, SET_UP_SCORE},
    {State::HostIn, By::Joiner, "OK", 9, REPORTED_SCORE},
    {State::HostIn, By::Outsider, "e4", 0, 0},
    {State::JoinerIn, By::Host, "OK", 9, REPORTED_SCORE},
    {State::JoinerIn, By::Joiner, "OK", 0, SET_UP_SCORE},
    {State::JoinerIn, By::Outsider, "e4", 0, 0},
    {State::Decided, By::Host, "OK", 9, SET_UP_SCORE},
    {State::Decided, By::Joiner, "OK", 9, SET_UP_SCORE},
    {State::Decided, By::Outsider, "e4", 9, 0},
    {State::SweptHostIn, By::Host, "OK", 2, SET_UP_SCORE},
    {State::SweptHostIn, By::Joiner, "e4", 2, 0},
    {State::SweptHostIn, By::Outsider, "e4", 2, 0},
    {State::SweptNoneIn, By::Host, "e4", 3, 0},
    {State::SweptNoneIn, By::Joiner, "e4", 3, 0},
    {State::SweptNoneIn, By::Outsider, "e4", 3, 0},
};

bool swept(State state) {
    return state == State::SweptHostIn || state == State::SweptNoneIn;
}
bool joinedWhenMade(State state) {
    return state != State::Waiting && state != State::WaitingHostIn;
}

struct Game {
    std::string host, joiner, outsider;
    long long id = 0;

    const std::string& player(By by) const {
        return by == By::Host ? host : by == By::Joiner ? joiner : outsider;
    }
};

// The game list row of `player` for `game`.
json rowOf(const ServerProcess& server, const std::string& player, long long game) {
    for (const json& row : games(server, player))
        if (row[0] == game) return row;
    return json();
}

constexpr int COL_STATUS = 2, COL_MY_SCORE = 7;
const std::string WAITING_HOST = "4999";

// One server holds the games of the cases `wanted` picks, each game with players of its own.
class ReportTable {
  public:
    ReportTable(const std::vector<std::string>& extraArgs, std::function<bool(const Case&)> wanted)
        : server_([&] {
              std::vector<std::string> args = {"--facebook-graph-url", graph_.url()};
              args.insert(args.end(), extraArgs.begin(), extraArgs.end());
              return args;
          }()) {
        for (const Case& c : CASES)
            if (wanted(c)) cases_.push_back(c);
        games_.resize(cases_.size());
        EXPECT_EQ(makeFacebookPlayer(server_, WAITING_HOST, "waiting host", "44"), "OK");
        // A game left waiting would be joined by the next case's joiner: those come last.
        for (bool joined : {true, false})
            for (size_t i = 0; i < cases_.size(); ++i)
                if (joinedWhenMade(cases_[i].state) == joined) games_[i] = make(i, cases_[i].state);
    }

    void waitForSweep() {
        auto closedAll = [&] {
            for (const Game& game : games_)
                if (rowOf(server_, game.host, game.id)[COL_STATUS] == 0) return false;
            return true;
        };
        for (int i = 0; i < 300 && !closedAll(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    void check() {
        for (size_t i = 0; i < cases_.size(); ++i) {
            const Case& c = cases_[i];
            const Game& game = games_[i];
            SCOPED_TRACE("case " + std::to_string(i) + " of its server, state " +
                         std::to_string(static_cast<int>(c.state)) + ", by " +
                         std::to_string(static_cast<int>(c.by)));
            EXPECT_EQ(report(server_, game.id, game.player(c.by), REPORTED_SCORE, 0), c.answer);
            json hostRow = rowOf(server_, game.host, game.id);
            ASSERT_TRUE(hostRow.is_array());
            EXPECT_EQ(hostRow[COL_STATUS], c.statusAfter);
            json ownRow = rowOf(server_, game.player(c.by), game.id);
            int ownScore = ownRow.is_array() ? ownRow[COL_MY_SCORE].get<int>() : 0;
            EXPECT_EQ(ownScore, c.ownScoreAfter);
        }
    }

  private:
    Game make(size_t index, State state) {
        Game game;
        std::string base = std::to_string(5000 + 10 * index);
        // A start joins any game another player left waiting, so one player hosts every game
        // that is to stay waiting.
        game.host = joinedWhenMade(state) ? base + "1" : WAITING_HOST;
        game.joiner = base + "2";
        game.outsider = base + "3";
        for (const std::string& id : {game.host, game.joiner, game.outsider})
            if (id != WAITING_HOST) {
                EXPECT_EQ(makeFacebookPlayer(server_, id, "n" + id, "44"), "OK");
            }
        game.id = start(server_, game.host, shuffledDeck(1))[1];
        if (state == State::WaitingHostIn || state == State::HostInBeforeJoin) {
            EXPECT_EQ(report(server_, game.id, game.host, SET_UP_SCORE, 0), "OK");
        }
        if (!joinedWhenMade(state)) return game;
        EXPECT_EQ(start(server_, game.joiner, shuffledDeck(2))[1], game.id);
        if (state == State::HostIn || state == State::Decided || state == State::SweptHostIn) {
            EXPECT_EQ(report(server_, game.id, game.host, SET_UP_SCORE, 0), "OK");
        }
        if (state == State::JoinerIn || state == State::Decided) {
            EXPECT_EQ(report(server_, game.id, game.joiner, SET_UP_SCORE, 0), "OK");
        }
        return game;
    }

    FakeGraph graph_;
    ServerProcess server_;
    std::vector<Case> cases_;
    std::vector<Game> games_;
};

TEST(ReportStates, EveryReportOnEveryOpenOrDecidedGame) {
    ReportTable table({}, [](const Case& c) { return !swept(c.state); });
    table.check();
}

TEST(ReportStates, EveryReportOnEveryGameClosedAsDisconnected) {
    ReportTable table({"--result-deadline", "2"}, [](const Case& c) { return swept(c.state); });
    table.waitForSweep();
    table.check();
}

} // namespace
} // namespace servertest
