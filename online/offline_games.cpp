#include "online/offline_games.h"

#include "online/game_server.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "storage/offline_game.h"

#include "engine/scene/scene.h"
#include "engine/ui/alert.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr engine::Millis TO_LOBBY_FADE_MS = 300;

// Sends a result and then runs `then`, whatever the answer (not at all without a connection).
void sendResult(std::int64_t gameID, int score, int timeBonus, const std::string& playerID,
                bool silent, std::function<void()> then) {
    if (!isNetworkOn()) {
        if (!silent) removeLoading();
        return;
    }
    postGameServer(PHP_URL_SCORE_GAME,
                   {{"id", std::to_string(gameID)},
                    {"score", std::to_string(score)},
                    {"hands", std::to_string(timeBonus)},
                    {"playerID", playerID}},
                   Acting::ForPlayer, [gameID, silent, then](const engine::HttpResponse& answer) {
                       if (!silent) removeLoading();
                       if (answer.failed()) {
                           if (!silent) engine::ui::showAlert(PLAY_CHALLENGE, NETWORK_ERROR, {OK});
                       } else if (isOkAnswer(answer.body)) {
                           deleteOfflineGame(gameID);
                           if (!silent && engine::scenes().currentName() == SCENE_MAIN_MENU)
                               engine::scenes().gotoScene(SCENE_CHALLENGE_MODE,
                                                          {ANIM_FADE, TO_LOBBY_FADE_MS, {}});
                       } else if (!silent) {
                           engine::ui::showAlert(PLAY_CHALLENGE, answer.body, {OK});
                       }
                       if (then) then();
                   });
}

// One stored result after the other, so they reach the server in the order they were played.
void resendFrom(std::shared_ptr<const std::vector<OfflineGame>> games, std::size_t next) {
    if (next == games->size()) return;
    const OfflineGame& game = (*games)[next];
    sendResult(game.gameID, game.score, 0, game.playerID, true,
               [games, next] { resendFrom(games, next + 1); });
}

} // namespace

void scoreGame(std::int64_t gameID, int score, int timeBonus, const std::string& playerID,
               bool silent, bool storeFirst) {
    if (storeFirst) updateOfflineGame(gameID, score, timeBonus);
    sendResult(gameID, score, timeBonus, playerID, silent, {});
}

void checkOfflineGames() {
    if (!me.username || !me.id) return;
    auto mine = std::make_shared<std::vector<OfflineGame>>();
    for (OfflineGame& game : getOfflineGame())
        if (game.playerID == *me.id) mine->push_back(std::move(game));
    resendFrom(mine, 0);
}
