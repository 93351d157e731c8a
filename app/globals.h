#pragma once
// The records every module shares. They are created at start-up and live for the whole run.

#include "protocol/deck_text.h"
#include "storage/mirrors.h"
#include "storage/saved_data.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {
struct ContentArea;
}

// Screen metrics, login routing and small cross-screen flags.
struct GlobalRecord {
    bool isNetAvailable = false;
    double screenWidth = 960, screenHeight = 640; // usable content area
    double visakX = 0, visakY = 0;                // physical margin beyond each edge
    int leaderboard = 0;
    int overlayOn = 0;
    int actionAfterLogin = 1;
    double bannerHeight = 60;
    std::optional<std::string> loginScene;
    // Held for the screens; nothing decides on them.
    double bottom = 0, top = 0, dealY = 0, sc = 1;
    std::string htmlPage;
    int chosenCasino = 1;
    int editorMode = 0;
    int SWSMode = 0;
    std::optional<std::string> overlayName;
    int refillPrice = 0;
    bool captured = false;
};

// The player on this device and the challenge game in progress.
struct Player {
    std::optional<std::string> id, username, fbID, parse_id;
    std::optional<int> country;
    std::optional<int> loginMethod; // 1 game account, 2 Facebook
    // The game server's session token of this login; sent with every request that acts for the
    // player.
    std::optional<std::string> session;
    int gameID = 0;
    int isHost = 0;
    int hands = 0;
    int bankroll = 1000;
    bool send = false;
    int status = 0;
    int points = 0;
    int ELO = 1500;
    std::optional<std::string> email;
    bool active = false;
    int rank = 10;
    int winner = 0;
};

// Card size and spacing, from the width of the table.
struct CardSettings {
    double width = 0, height = 0;
    double Y = -40;
    double yO = 42;
    double spaceNextCard = 0;
    double firstCardLeftX = 0;
    double startingYScale = 0.5;
    std::string background = "images/cards/back01.png";
    double backCardPosition = 50;
    double upXYScale = 1.25;
};

// The table spans the content width, but no more than 16:9 of the content height: on a wider
// screen the cards, sized by the width, would overlap the cells and run off the bottom edge.
CardSettings makeCardSettings(double contentWidth, double contentHeight);

extern GlobalRecord Global;
extern Player me;
extern CardSettings cardSettings;

// True between a screen's create step and its enter step.
extern bool isCreateScene;
// True while the game screen plays an online challenge.
extern bool isChallange;
// When set (from the command line), every quick game of the run deals this order.
extern std::optional<protocol::Deck> fixedQuickDeal;
// The last quick game's points and elapsed seconds.
extern int gamePoints;
extern int gameTime;
// The two result rows the lobby hands to the result screen.
extern nlohmann::json tempResult;

// Builds `Global`, `cardSettings` and a fresh `me` for the content area (load step 13).
void buildGlobals(const engine::ContentArea& area);
// Takes the screen size and the margins beyond it from the content area as the window now is.
void followContentArea(const engine::ContentArea& area);
