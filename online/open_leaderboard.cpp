/*
 * Turns a board number into a screen title and hands it to the leaderboard scene with board and
 * score.
 */
#include "online/open_leaderboard.h"

#include "app/constants.h"

#include "engine/scene/scene.h"

void openLeaderboard(int board, int score) {
    std::string word = board == 1 ? CHALLENGE : "SCORE";
    engine::scenes().gotoScene(
        SCENE_LEADERBOARD,
        {ANIM_FADE,
         300,
         {{"title", word + " " + LEADERBOARD}, {"leaderboardID", board}, {"score", score}}});
}
