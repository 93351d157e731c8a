/*
 * Holds the shared records and derives the card layout from the content area. buildGlobals starts
 * the records afresh, while followContentArea rewrites just the size and margins, so card sizes
 * and positions such as dealY stay as last built.
 */
#include "app/globals.h"

#include "engine/display/stage.h"

#include <algorithm>
#include <cmath>

GlobalRecord Global;
Player me;
CardSettings cardSettings;

bool isCreateScene = false;
bool isChallange = false;
std::optional<protocol::Deck> fixedQuickDeal;
int gamePoints = 0;
int gameTime = 0;
nlohmann::json tempResult = nlohmann::json::array();

CardSettings makeCardSettings(double contentWidth, double contentHeight) {
    double tableWidth = std::min(contentWidth, std::ceil(contentHeight * 16 / 9));
    CardSettings c;
    // Eight cards, seven gaps of 20 and 4 at each side fill the table: 960 by 640 gives (960 - 140
    // - 8) / 8 = 101.5 per card, the first centred at -480 + 50.75 + 4 = -425.25 from the middle.
    c.width = (tableWidth - 7 * 20 - 2 * 4) / 8;
    c.height = c.width * 1.391304347826087;
    c.spaceNextCard = c.width + 20;
    c.firstCardLeftX = -tableWidth * 0.5 + c.width * 0.5 + 4;
    return c;
}

void followContentArea(const engine::ContentArea& area) {
    Global.screenWidth = area.width;
    Global.screenHeight = area.height;
    Global.visakX = area.marginX;
    Global.visakY = area.marginY;
}

void buildGlobals(const engine::ContentArea& area) {
    Global = GlobalRecord{};
    followContentArea(area);
    Global.bottom = area.height * 1.5;
    Global.top = area.height * 0.5;
    Global.dealY = area.height * 0.5 + 100;
    Global.sc = area.width / 960.0;
    cardSettings = makeCardSettings(area.width, area.height);
    me = Player{};
    settings.clear();
    info.clear();
    online.clear();
    achievements.clear();
    tempResult = nlohmann::json::array();
}
