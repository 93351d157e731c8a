#include "support/game_fixture.h"

#include "app/globals.h"
#include "app/shop_catalogue.h"
#include "game/deal.h"
#include "game/deck.h"
#include "game/layout.h"
#include "game/table.h"
#include "protocol/deck_text.h"
#include "storage/rows.h"

#include "engine/platform/random.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

class Deal : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Must come first: the centre below is placed by the Global sizes this fills in.
        buildGlobals(engine::runtime().content());
        defineShopCatalogue();
        info[INFO_BACKGROUND] = SHOP_GREEN_CASINO;
        centre = engine::runtime().stage().scenes()->add<engine::Group>();
        centre->x = Global.screenWidth / 2;
        centre->y = Global.screenHeight / 2;
        buildTable(*centre, 1, table);
    }

    // Deals and runs the clock until the last card has landed; returns when it landed.
    engine::Millis deal(int precision) {
        settings[SETTINGS_CARD_PRECISION] = precision;
        engine::Millis start = engine::now();
        // This only starts the deal; the steps and flights run as the clock is advanced below.
        // Both callbacks note the time since the start.
        dealing.initialDeal1({.onLastStep = [&] { lastStepAt = engine::now() - start; },
                              .onDealt = [&] { dealtAt = engine::now() - start; }});
        // Well beyond the 4150 ms a deal takes, so every card is down when this returns.
        engine::runtime().advance(6000);
        return dealtAt;
    }

    // The display cards of a column from row 1 up.
    std::vector<TableCardRef> columnCards(int column) {
        // The model's columns hold card indices, and cardOf finds the display card for each.
        std::vector<TableCardRef> cards;
        for (int index : table.model.columns[column])
            cards.push_back(table.cardOf(index));
        return cards;
    }

    std::shared_ptr<engine::Group> centre;
    // Declared before dealing, which is built on it: members are made in the order of their
    // declaration.
    TableState table;
    ::Deal dealing{table};
    // -1 means the callback has not run.
    engine::Millis lastStepAt = -1, dealtAt = -1;
};

TEST_F(Deal, LaysEveryCardInItsColumnAndRow) {
    makeDeck();
    engine::seedRandom(7);
    shuffle(52);
    auto order = pileAsDeck();
    deal(100);
    for (int i = 1; i <= 52; ++i)
        EXPECT_EQ(cardPile[i], -1);
    EXPECT_EQ(dealing.topPileCardIndex, 53);
    EXPECT_EQ(dealing.cardsDealt, 52);
    for (int column = 1; column <= 8; ++column) {
        auto cards = columnCards(column);
        ASSERT_EQ(cards.size(), column <= 4 ? 7u : 6u) << column;
        for (size_t r = 0; r < cards.size(); ++r) {
            int entry = int(r) * 8 + column; // the deal order entry of this place
            EXPECT_EQ(cards[r]->cardIndex, order[entry - 1]);
            EXPECT_EQ(table.model.spots[cards[r]->cardIndex],
                      (Spot{{Area::Column, column}, int(r) + 1}));
        }
        EXPECT_EQ(table.topCard(column), cards.back());
    }
    EXPECT_EQ(table.deck, nullptr);
}

TEST_F(Deal, TheLastCardLandsAbout4150MsAfterTheStart) {
    makeDeck();
    shuffle(52);
    auto landed = deal(70);
    // The last card leaves at 3400 ms and lands 750 ms later. Callbacks run on frames, so each
    // time may be late by up to one frame, about 17 ms.
    EXPECT_GE(lastStepAt, 3400);
    EXPECT_LT(lastStepAt, 3400 + 17);
    EXPECT_GE(landed, 4150);
    EXPECT_LT(landed, 4150 + 17); // the frame after it is due
}

TEST_F(Deal, FullPrecisionLandsCardsExactlyAndUnturned) {
    makeDeck();
    shuffle(52);
    deal(100);
    for (int column = 1; column <= 8; ++column) {
        for (auto& c : columnCards(column)) {
            auto at = cardPosition(column, table.model.spots[c->cardIndex].row);
            EXPECT_DOUBLE_EQ(c->x, at.x);
            EXPECT_DOUBLE_EQ(c->y, at.y);
            EXPECT_DOUBLE_EQ(c->rotation, 0);
            // A full xScale with the back hidden shows that the turn to the face has finished.
            EXPECT_DOUBLE_EQ(c->xScale, 1);
            EXPECT_DOUBLE_EQ(c->face->width, cardSettings.width);
            EXPECT_FALSE(c->back->isVisible);
        }
    }
}

TEST_F(Deal, ADealKeepsItsOwnCountersAndTimingsWhateverAnotherDealDoes) {
    // Another game's deal started (and stopped) while this one runs, at another precision.
    makeDeck();
    shuffle(52);
    settings[SETTINGS_CARD_PRECISION] = 100;
    dealing.initialDeal1({});
    engine::runtime().advance(1000);
    TableState otherTable;
    buildTable(*centre, 1, otherTable);
    ::Deal other{otherTable};
    settings[SETTINGS_CARD_PRECISION] = 0;
    other.initialDeal1({});
    other.stopDeal();
    EXPECT_EQ(other.cardsDealt, 0);
    engine::runtime().advance(6000);
    EXPECT_EQ(dealing.cardsDealt, 52);
    EXPECT_EQ(dealing.topPileCardIndex, 53);
    for (int column = 1; column <= 8; ++column) {
        auto cards = columnCards(column);
        ASSERT_EQ(cards.size(), column <= 4 ? 7u : 6u) << column;
        for (auto& c : cards) {
            EXPECT_DOUBLE_EQ(c->y, cardPosition(column, table.model.spots[c->cardIndex].row).y);
            EXPECT_DOUBLE_EQ(c->rotation, 0);
        }
    }
}

TEST_F(Deal, DefaultPrecisionJittersByAtMostTwo) {
    makeDeck();
    shuffle(52);
    deal(70);
    bool anyJitter = false;
    for (int column = 1; column <= 8; ++column) {
        for (auto& c : columnCards(column)) {
            auto at = cardPosition(column, table.model.spots[c->cardIndex].row);
            EXPECT_DOUBLE_EQ(c->x, at.x);
            EXPECT_LE(std::abs(c->y - at.y), 2);
            EXPECT_LE(std::abs(c->rotation), 2);
            // A number equal to its own rounding is whole: the shift moves a card by whole units
            // only.
            EXPECT_EQ(c->y - at.y, std::round(c->y - at.y));
            // A single card may happen to get no shift or turn, so one in the whole table is
            // enough.
            anyJitter = anyJitter || c->y != at.y || c->rotation != 0;
        }
    }
    EXPECT_TRUE(anyJitter);
}

TEST_F(Deal, AJoinerDealsTheHostsLayoutFromTheDeckText) {
    makeDeck();
    engine::seedRandom(2024);
    shuffle(52);
    // Encoded before the deal empties the pile.
    std::string sent = protocol::encodeDeck(pileAsDeck());
    deal(100);
    std::vector<int> hostLayout;
    for (int column = 1; column <= 8; ++column)
        for (auto& c : columnCards(column))
            hostLayout.push_back(c->cardIndex);

    // The joiner shuffled its own deck, then takes the host's.
    buildTable(*centre, 1, table);
    makeDeck();
    // Another seed gives the joiner a different order of its own, so equal layouts must come from
    // the text.
    engine::seedRandom(1);
    shuffle(52);
    // std::get throws if the text was refused, which fails the test here and not later in the
    // layout.
    setPileFromDeck(std::get<protocol::Deck>(protocol::decodeDeck(sent)));
    deal(100);
    std::vector<int> joinerLayout;
    for (int column = 1; column <= 8; ++column)
        for (auto& c : columnCards(column))
            joinerLayout.push_back(c->cardIndex);
    EXPECT_EQ(joinerLayout, hostLayout);
}

TEST_F(Deal, StoppingCancelsThePendingStepsAndFlights) {
    makeDeck();
    shuffle(52);
    settings[SETTINGS_CARD_PRECISION] = 70;
    dealing.initialDeal1({});
    engine::runtime().advance(1000);
    int dealtSoFar = dealing.cardsDealt;
    dealing.stopDeal();
    EXPECT_FALSE(engine::tweens().busy());
    engine::runtime().advance(5000);
    EXPECT_EQ(dealing.cardsDealt, dealtSoFar);
    EXPECT_LT(dealtSoFar, 52);
}

TEST(DealScreenshot, TheHeadlessGameWritesALetterboxedPngOfTheDealtTable) {
    auto folder = std::filesystem::temp_directory_path() / "brindle-screenshot-test";
    // Clears what an earlier run left, so an old picture cannot pass for the new one. Documents
    // and temporary files go into the same folder, away from a player's own data.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto png = folder / "deal.png";
    std::string command = std::string(BRINDLE_GAME_BINARY) +
                          " --headless --window 1920x1080 --after 6000 --screenshot " +
                          png.string() + " --documents " + (folder / "d").string() +
                          " --temporary " + (folder / "t").string() + " --resources " +
                          BRINDLE_RESOURCE_DIR + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_EQ(header[1], 'P');
    // PNG stores its numbers with the highest byte first, the width at byte 16 and the height at
    // byte 20. 1920 is 0, 0, 7, 128, since 7 * 256 + 128 = 1920. The bytes are unsigned, so 128
    // does not turn negative.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 1920);
    EXPECT_EQ(be32(20), 1080);
    std::filesystem::remove_all(folder);
}

} // namespace
