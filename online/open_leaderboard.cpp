#include "online/open_leaderboard.h"

#include "app/constants.h"

#include "engine/scene/scene.h"

#include <array>
#include <utility>

namespace {

// Board and login action, as the login screens and the country chooser pass them on.
constexpr std::array<std::pair<int, int>, 3> LOGIN_ACTIONS{
    {{CHALLENGE_BOARD, 4}, {SCORE_BOARD, 7}, {DAILY_BOARD, 10}}};

std::string titleOf(int board) {
    switch (board) {
    case CHALLENGE_BOARD:
        return CHALLENGE + " " + LEADERBOARD;
    case DAILY_BOARD:
        return "DAILY " + LEADERBOARD;
    default:
        return "SCORE " + LEADERBOARD;
    }
}

} // namespace

void openLeaderboard(int board, int score) {
    engine::scenes().gotoScene(
        SCENE_LEADERBOARD,
        {ANIM_FADE, 300, {{"title", titleOf(board)}, {"leaderboardID", board}, {"score", score}}});
}

int loginActionFor(int board) {
    for (auto [known, action] : LOGIN_ACTIONS)
        if (known == board) return action;
    return LOGIN_ACTIONS[1].second;
}

std::optional<int> boardAfterLogin(int action) {
    for (auto [board, known] : LOGIN_ACTIONS)
        if (known == action) return board;
    return std::nullopt;
}
