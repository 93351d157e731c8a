#include "online/offline_games.h"

#include "online/game_server.h"

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "storage/offline_game.h"

#include "protocol/refusal.h"

#include "engine/platform/console.h"
#include "engine/scene/scene.h"
#include "engine/ui/alert.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr engine::Millis TO_LOBBY_FADE_MS = 300;
constexpr int SUCCESS_STATUS = 200;

// Refusals that the same record would meet again however often it were sent: a malformed
// request, an unknown game or player, a result no game ends with, and (with a success status,
// so not a refused session) a game the player is not in or that was closed without this result.
bool isFinalRefusal(const engine::HttpResponse& answer) {
    auto refusal = protocol::parseRefusal(trimmedAnswer(answer.body));
    if (!refusal) return false;
    switch (*refusal) {
    case protocol::Refusal::BadRequest:
    case protocol::Refusal::Unknown:
    case protocol::Refusal::ImpossibleResult:
        return true;
    case protocol::Refusal::NotPermitted:
        return answer.status / 100 == SUCCESS_STATUS / 100;
    default:
        return false;
    }
}

// Sends a result and then runs `then`, whatever the answer; answers false, running nothing,
// when there is no connection to send it on.
bool sendResult(std::int64_t gameID, int score, int timeBonus, const std::string& playerID,
                bool silent, std::function<void()> then) {
    if (!isNetworkOn()) {
        if (!silent) removeLoading();
        return false;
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
                       } else {
                           if (isFinalRefusal(answer)) {
                               engine::consoleLine("result of game " + std::to_string(gameID) +
                                                   " dropped: the server refused it with " +
                                                   std::string(trimmedAnswer(answer.body)));
                               deleteOfflineGame(gameID);
                           }
                           if (!silent) engine::ui::showAlert(PLAY_CHALLENGE, answer.body, {OK});
                       }
                       if (then) then();
                   });
    return true;
}

// True while a resend runs: a second one would send the same records again beside it.
bool resending = false;

// One stored result after the other, so they reach the server in the order they were played.
// A record waits for its own player: one whose session was refused midway keeps the rest.
void resendFrom(std::shared_ptr<const std::vector<OfflineGame>> games, std::size_t next) {
    while (next < games->size() && (*games)[next].playerID != me.id.value_or(""))
        ++next;
    if (next == games->size()) {
        resending = false;
        return;
    }
    const OfflineGame& game = (*games)[next];
    resending = sendResult(game.gameID, game.score, 0, game.playerID, true,
                           [games, next] { resendFrom(games, next + 1); });
}

} // namespace

void scoreGame(std::int64_t gameID, int score, int timeBonus, const std::string& playerID,
               bool silent, bool storeFirst) {
    if (storeFirst) updateOfflineGame(gameID, score, timeBonus);
    sendResult(gameID, score, timeBonus, playerID, silent, {});
}

void checkOfflineGames() {
    if (!me.username || !me.id || resending) return;
    resending = true;
    resendFrom(std::make_shared<std::vector<OfflineGame>>(getOfflineGame()), 0);
}
