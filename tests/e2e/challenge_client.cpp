// One player of an end-to-end challenge: the whole game on the headless backend in this process,
// with a documents folder of its own, driven by one command a line on standard input and
// answering one line each on standard output ("ok ..." or "error ...").
//
// Usage: challenge_client DOCUMENTS RESOURCES SERVER_URL SEED
//   lobby             the main menu's challenge button, then the lobby once its list is in:
//                     ok <state word of each row, by commas>
//   start             START GAME until the game screen deals: ok <host 1|0> <game id> <deck>
//   win               the deal won through touches, then the main menu: ok <seconds left>
//   finish            FINISH confirmed, then the main menu: ok <points>
//   arrive            the lobby, reached from the main menu once the score was taken, with the
//                     list of other games closed: ok <words>
//   refresh           "Refresh", and the list once it is in: ok <words>
//   open ROW [FILE]   the result of the row (from 1) to its end, pictured into FILE when given,
//                     then back in the lobby:
//                     ok <coins before> <coins after> <arrow rotation, or "none"> <own change>
//   picture FILE      the screen as it is, into FILE: ok
//   coins             coins switched on, as builds with coins have them: ok
//   quit
// Lines that start with neither word are not answers (the touch helpers' own reports).

#include "app/config.h"
#include "app/constants.h"
#include "app/device.h"
#include "app/flags.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "game/deck.h"
#include "game/scoring.h"
#include "game/table_touches.h"
#include "online/challenge_games.h"
#include "protocol/deck_text.h"
#include "screens/game_screen.h"
#include "startup/lifecycle.h"
#include "storage/db.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/net/http.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/window.h"

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The deal of the game being played, as the start left it in the deal order.
protocol::Deck dealt{};

void advance(engine::Millis ms) {
    engine::runtime().advance(ms);
}

// Runs the clock in small steps until `done` holds, for at most `limit` ms of virtual time.
bool runUntil(const std::function<bool()>& done, engine::Millis limit = 60000) {
    for (engine::Millis passed = 0; passed < limit; passed += 50) {
        if (done()) return true;
        advance(50);
    }
    return done();
}

bool idle() {
    return engine::httpRequestsInFlight() == 0 && !loadingPage.lock() &&
           !engine::scenes().inTransition();
}

// The points and the clock of the game on the screen.
// The game on the screen, and the touches that play it.
struct Player : TableTouches {
    PlaySession& play() override {
        return *dynamic_cast<GameScreen&>(*engine::scenes().current()).session();
    }
};
Player player;

Scoring& scoring() {
    return player.play().scoring;
}

std::string current() {
    return engine::scenes().currentName();
}

// What keeps the screen from being ready.
std::string noList() {
    return "error not ready: " + std::to_string(engine::httpRequestsInFlight()) +
           " requests in flight, overlay " + (loadingPage.lock() ? "up" : "gone") +
           ", transition " + (engine::scenes().inTransition() ? "running" : "done") + ", on " +
           current();
}

engine::DisplayRef named(const std::string& name) {
    auto* scene = engine::scenes().current();
    return scene ? scene->view->findByName(name) : nullptr;
}

void tapOn(const engine::DisplayRef& object) {
    double x0, y0, x1, y1;
    object->localBounds(x0, y0, x1, y1);
    engine::Point middle{(x0 + x1) / 2, (y0 + y1) / 2};
    auto p = object->parent() ? object->parent()->worldMatrix().apply(middle) : middle;
    engine::runtime().tap(p.x, p.y);
}

std::vector<std::shared_ptr<engine::Group>> lobbyRows() {
    std::vector<std::shared_ptr<engine::Group>> rows;
    auto list = std::dynamic_pointer_cast<engine::ui::ScrollView>(named("list"));
    if (!list) return rows;
    for (const auto& child : list->content().children())
        if (child->name == "row") rows.push_back(std::static_pointer_cast<engine::Group>(child));
    return rows;
}

std::string stateWords() {
    std::string words;
    for (const auto& row : lobbyRows()) {
        auto word = std::dynamic_pointer_cast<engine::Text>(row->findByName("state"));
        words += (words.empty() ? "" : ",") + (word ? word->text() : "?");
    }
    return words.empty() ? "-" : words;
}

// The main menu's challenge button, once it has popped in to its full size.
engine::DisplayRef challengeButton() {
    auto button = current() == SCENE_MAIN_MENU ? named(BUTTON_ONLINE_CHALLENGE) : nullptr;
    return button && button->xScale >= 1 ? button : nullptr;
}

std::string lobby() {
    if (!runUntil([] { return challengeButton() != nullptr; }, 10000))
        return "error no challenge button, on " + current();
    tapOn(challengeButton());
    if (!runUntil([] { return current() == SCENE_CHALLENGE_MODE; }, 10000))
        return "error the challenge button led to " + current();
    if (!runUntil(idle)) return noList();
    if (current() != SCENE_CHALLENGE_MODE) return "error left the lobby for " + current();
    return "ok " + stateWords();
}

std::string start() {
    auto button = named("START GAME");
    if (current() != SCENE_CHALLENGE_MODE || !button) return "error not in the lobby";
    tapOn(button);
    if (!runUntil([] { return current() == SCENE_GAME; }, 20000))
        return "error no game started, on " + current();
    dealt = pileAsDeck();
    std::string deck = protocol::encodeDeck(dealt);
    return "ok " + std::to_string(me.isHost) + " " + std::to_string(me.gameID) + " " + deck;
}

bool dealDone() {
    if (current() != SCENE_GAME) return false;
    const TableState& table = player.table();
    return !table.model.busy && table.group;
}

std::string playedToTheMenu(const std::string& result) {
    if (!runUntil([] { return current() == SCENE_MAIN_MENU; }, 30000))
        return "error the game did not end, on " + current();
    return "ok " + result;
}

std::string win() {
    if (!runUntil(dealDone, 10000)) return "error no dealt game";
    solver::Board board;
    for (int i = 0; i < protocol::DECK_SIZE; ++i)
        board.columns[i % 8].push_back(dealt[i]);
    auto moves = solver::solve(board);
    if (!moves || moves->empty()) return "error the deal found no solution";
    for (std::size_t i = 0; i + 1 < moves->size(); ++i)
        player.playMove((*moves)[i]);
    const auto& last = moves->back();
    const TableState& table = player.table();
    player.tap(last.kind == solver::Kind::FreeToHome ? table.cardIn(table.freeCells[last.from + 1])
                                                     : table.topCard(last.from + 1));
    auto won = [] {
        auto* screen = dynamic_cast<GameScreen*>(engine::scenes().current());
        return screen && screen->winStarted();
    };
    if (!runUntil(won, 5000)) return "error the last card did not win";
    int left = scoring().gameClock;
    // The win sequence ends at a tap once the kings have gone.
    advance(3100);
    engine::runtime().tap(200, 300);
    return playedToTheMenu(std::to_string(left));
}

const engine::DisplayObject* findText(const engine::DisplayObject& object,
                                      const std::string& wanted) {
    if (auto* text = dynamic_cast<const engine::Text*>(&object); text && text->text() == wanted)
        return text;
    if (auto* group = dynamic_cast<const engine::Group*>(&object))
        for (const auto& child : group->children())
            if (auto* found = findText(*child, wanted)) return found;
    return nullptr;
}

std::string finish() {
    if (!runUntil(dealDone, 10000)) return "error no dealt game";
    int reached = scoring().points;
    auto button = named("menuButton");
    if (!button) return "error no menu button";
    // Only the button's left half shows at the right edge.
    engine::runtime().tap(Global.screenWidth - 20, button->y);
    advance(1100);
    auto finishButton = named("FINISH");
    if (!finishButton) return "error no FINISH";
    tapOn(finishButton);
    advance(300);
    auto window = engine::ui::findWindow(CONFIRM_FINISH);
    const auto* yes = window ? findText(*window, YES) : nullptr;
    if (!yes) return "error no confirmation";
    auto p = yes->contentPosition();
    engine::runtime().tap(p.x, p.y);
    return playedToTheMenu(std::to_string(reached));
}

engine::DisplayRef promotionList() {
    return engine::runtime().stage().top()->findByName("myCrossPromotion");
}

// The back button of the list of other games, once it has grown in.
engine::DisplayRef promotionBack() {
    auto layer = std::dynamic_pointer_cast<engine::Group>(promotionList());
    auto back = layer ? layer->findByName("back") : nullptr;
    return back && back->xScale >= 1 ? back : nullptr;
}

std::string arrive() {
    if (!runUntil([] { return current() == SCENE_CHALLENGE_MODE; }, 20000))
        return "error no lobby, on " + current();
    // Leaving a game without the ad-free item shows the list of other games over everything.
    if (promotionList()) {
        if (!runUntil([] { return promotionBack() != nullptr; }, 5000))
            return "error the list of other games has no back button";
        tapOn(promotionBack());
        if (!runUntil([] { return promotionList() == nullptr; }, 5000))
            return "error the list of other games stays";
    }
    if (!runUntil(idle)) return noList();
    return "ok " + stateWords();
}

std::string refresh() {
    auto button = named("Refresh");
    if (current() != SCENE_CHALLENGE_MODE || !button) return "error not in the lobby";
    tapOn(button);
    advance(100);
    if (!runUntil(idle)) return noList();
    return "ok " + stateWords();
}

std::string open(int row, const std::string& picture) {
    auto rows = lobbyRows();
    if (current() != SCENE_CHALLENGE_MODE || row < 1 || row > static_cast<int>(rows.size()))
        return "error no row " + std::to_string(row);
    int before = info[INFO_COINS];
    tapOn(rows[row - 1]->findByName("eye"));
    advance(300);
    if (current() != SCENE_DECLARE_WINNER) return "error no result, on " + current();
    // The reveal, the table and the coin flight all end within this.
    advance(16000);
    auto arrow = named("images/rest/arrow.png");
    std::string turned = arrow ? std::to_string(static_cast<int>(arrow->rotation)) : "none";
    const auto& mine = tempResult["rows"][0];
    std::string change = mine.contains("gameELO") ? textOf(mine["gameELO"]) : "none";
    std::string answer = "ok " + std::to_string(before) + " " + std::to_string(info[INFO_COINS]) +
                         " " + turned + " " + change;
    if (!picture.empty() && !engine::runtime().capture(picture)) return "error no picture";
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    advance(400);
    if (!runUntil(idle)) return noList();
    return answer;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: challenge_client DOCUMENTS RESOURCES SERVER_URL SEED\n";
        return 2;
    }
    std::filesystem::path documents = argv[1];
    engine::setFolder(engine::Folder::Documents, documents);
    engine::setFolder(engine::Folder::Temporary, documents / "temporary");
    std::filesystem::create_directories(documents / "temporary");
    engine::setFolder(engine::Folder::Resource, argv[2]);
    std::string error;
    engine::RuntimeOptions options;
    options.headless = true;
    options.pixelWidth = 960;
    options.pixelHeight = 640;
    if (!engine::runtime().start(options, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    runLoadSteps({thisMachine(960, 640), std::stoull(argv[4])});
    std::string server = argv[3];
    config.values["server_url"] = server;
    config.values["promo_url"] = server + "ourGames/ourGames3.php";
    engine::runtime().sendSystemEvent(engine::SystemEvent::Start);
    runUntil(idle, 5000);

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string answer;
        if (command == "lobby")
            answer = lobby();
        else if (command == "start")
            answer = start();
        else if (command == "win")
            answer = win();
        else if (command == "finish")
            answer = finish();
        else if (command == "arrive")
            answer = arrive();
        else if (command == "refresh")
            answer = refresh();
        else if (command == "open") {
            int row = 0;
            std::string picture;
            words >> row >> picture;
            answer = open(row, picture);
        } else if (command == "picture") {
            std::string file;
            words >> file;
            answer = engine::runtime().capture(file) ? "ok" : "error no picture";
        } else if (command == "coins") {
            noCoins = false;
            freeVersion = false;
            answer = "ok";
        } else if (command == "quit")
            break;
        else
            answer = "error unknown command " + command;
        std::cout << answer << std::endl;
    }
    closeDB();
    engine::runtime().shutdown();
    return 0;
}
