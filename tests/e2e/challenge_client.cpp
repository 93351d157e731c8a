// One player of an end-to-end challenge: the whole game on the headless backend in this process,
// with a documents folder of its own, driven by one command a line on standard input and
// answering one line each on standard output ("ok ..." or "error ...").
//
// Usage: challenge_client DOCUMENTS RESOURCES SERVER_URL SEED
//   lobby             the lobby, once its list is in: ok <state word of each row, by commas>
//   start             START GAME until the game screen deals: ok <host 1|0> <game id> <deck>
//   quit

#include "app/config.h"
#include "app/constants.h"
#include "app/device.h"
#include "app/globals.h"
#include "app/lifecycle.h"
#include "app/screen_kit.h"
#include "game/deck.h"
#include "protocol/deck_text.h"
#include "storage/db.h"

#include "engine/net/http.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_view.h"

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

std::string current() {
    return engine::scenes().currentName();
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

std::string lobby() {
    if (current() != SCENE_CHALLENGE_MODE)
        engine::scenes().gotoScene(SCENE_CHALLENGE_MODE, {ANIM_FADE, 250, {}});
    advance(300);
    if (!runUntil(idle)) return "error the list did not come";
    if (current() != SCENE_CHALLENGE_MODE) return "error left the lobby for " + current();
    return "ok " + stateWords();
}

std::string start() {
    auto button = named("START GAME");
    if (current() != SCENE_CHALLENGE_MODE || !button) return "error not in the lobby";
    tapOn(button);
    if (!runUntil([] { return current() == SCENE_GAME; }, 20000))
        return "error no game started, on " + current();
    std::string deck = protocol::encodeDeck(pileAsDeck());
    return "ok " + std::to_string(me.isHost) + " " + std::to_string(me.gameID) + " " + deck;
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
    config.values["server_url"] = argv[3];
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
        else if (command == "quit")
            break;
        else
            answer = "error unknown command " + command;
        std::cout << answer << std::endl;
    }
    closeDB();
    engine::runtime().shutdown();
    return 0;
}
