/*
 * Sends the result of a finished challenge game and keeps a stored copy until the server confirms
 * it. The result can be saved first, then it is posted if there is a network, and only an answer
 * of OK deletes the copy. The silent flag suppresses the loading indicator's removal, the alerts
 * and the change of scene, but not the storing or deleting.
 */
#include "online/offline_games.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/screen_kit.h"
#include "app/sound.h"
#include "storage/offline_game.h"

#include "engine/net/http.h"
#include "engine/scene/scene.h"
#include "engine/ui/alert.h"

namespace {

constexpr engine::Millis TO_LOBBY_FADE_MS = 300;

bool isOk(const std::string& answer) {
    auto first = answer.find_first_not_of(" \t\r\n");
    auto last = answer.find_last_not_of(" \t\r\n");
    // For a blank answer the first test fails, so substr is never called with npos.
    return first != std::string::npos && answer.substr(first, last - first + 1) == "OK";
}

} // namespace

// The smallest sending of a result the main menu needs; the full game-server client replaces it.
void scoreGame(std::int64_t gameID, int score, int timeBonus, const std::string& playerID,
               bool silent, bool storeFirst) {
    // Stored before the network check, so that a result played offline or lost on the way is still
    // on the device.
    if (storeFirst) updateOfflineGame(gameID, score, timeBonus);
    if (!isNetworkOn()) {
        // A caller that is not silent has its loading indicator removed on this path too, or it
        // would stay up with no answer to end it.
        if (!silent) removeLoading();
        return;
    }
    engine::httpPostForm(config.get("server_url") + "BrindleSolitaire/php/gameScoreUpdate.php",
                         {{"id", std::to_string(gameID)},
                          {"score", std::to_string(score)},
                          {"hands", std::to_string(timeBonus)},
                          {"playerID", playerID}},
                         [silent](const engine::HttpResponse& answer) {
                             if (!silent) removeLoading();
                             if (answer.failed()) {
                                 if (!silent)
                                     engine::ui::showAlert(PLAY_CHALLENGE, NETWORK_ERROR, {OK});
                             } else if (isOk(answer.body)) {
                                 // The one place here that deletes the stored game; a failed
                                 // request or another answer leaves it.
                                 deleteOfflineGame();
                                 // The answer arrives later, when the player may have moved on, so
                                 // the lobby opens only if the main menu is still showing.
                                 if (!silent && engine::scenes().currentName() == SCENE_MAIN_MENU)
                                     engine::scenes().gotoScene(SCENE_CHALLENGE_MODE,
                                                                {ANIM_FADE, TO_LOBBY_FADE_MS, {}});
                             } else if (!silent) {
                                 engine::ui::showAlert(PLAY_CHALLENGE, answer.body, {OK});
                             }
                         });
}

// The resend at start arrives with the full game-server client.
void checkOfflineGames() {}
