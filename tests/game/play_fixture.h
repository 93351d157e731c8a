#pragma once
// A test scene of play on the headless backend: the camera with the table in it and a caption
// layer above, card input armed on every card, and helpers that touch cards at the positions the
// layout and the camera give them. A table is either dealt from a deck text or laid out by hand.

#include "app/flags.h"
#include "app/globals.h"
#include "game/card_input.h"
#include "game/deck.h"
#include "game/effects.h"
#include "game/layout.h"
#include "game/play_hooks.h"
#include "game/play_session.h"
#include "game/play_sounds.h"
#include "game/rules.h"
#include "game/scoring.h"
#include "startup/lifecycle.h"
#include "storage/db.h"
#include "storage/rows.h"
#include "support/card_names.h"
#include "support/table_layout.h"
#include "table_touches.h"

#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using FixedTable = TableLayout;

class PlayTest : public ::testing::Test, public TableTouches {
  protected:
    PlaySession& play() override { return *session; }

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "play-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "documents");
        fs::create_directories(root / "resources");
        engine::setFolder(engine::Folder::Documents, root / "documents");
        engine::setFolder(engine::Folder::Temporary, root);
        engine::setFolder(engine::Folder::Resource, root / "resources");
        ASSERT_TRUE(createInitDB(root / "resources" / DB_INIT));
        std::string error;
        ASSERT_TRUE(engine::runtime().start({true, 960, 640}, error)) << error;
        engine::scenes().reset();
        runLoadSteps({{}, 7});
        settings[SETTINGS_CARD_PRECISION] = 100;
        isChallange = false;
        setGameSoundListener([this](GameSound s) { sounds.push_back(s); });
        makeDeck();
    }

    void TearDown() override {
        if (session) session->end();
        session.reset();
        if (view) view->removeSelf();
        setGameSoundListener({});
        isChallange = false;
        closeDB();
        fs::remove_all(root);
    }

    // The scene: the camera with the table, the caption layer above it.
    void buildScene() {
        view = engine::runtime().stage().scenes()->add<engine::Group>();
        session.emplace(*view, isChallange, 1);
        session->hooks = {.startWinSequence = [this] { ++winsStarted; },
                          .challengeTimeUp = [this] { ++timeUps; }};
        captions = view->add<engine::Group>();
        setCaptionLayer(captions, session->camera);
        session->input.start();
    }

    // Deals `deck` as the game screen does and waits until the last card has landed.
    void deal(const protocol::Deck& deck) {
        buildScene();
        setPileFromDeck(deck);
        session->deal.initialDeal1({.onDealt =
                                        [this] {
                                            for (int c = 1; c <= 8; ++c)
                                                table().columnSlots[c].image->isVisible = true;
                                            session->input.unlock();
                                            session->scoring.startGameClock(
                                                *view, session->hooks.challengeTimeUp);
                                        },
                                    .onCardMade = attachTouch()});
        engine::runtime().advance(4500);
    }
    // Deals the fixed deal the test solver wins, and gives its winning moves.
    void dealWonDeal(std::vector<solver::Move>& moves) {
        auto decoded = protocol::decodeDeck(solver::WON_DEAL);
        ASSERT_TRUE(std::holds_alternative<protocol::Deck>(decoded));
        const auto& deck = std::get<protocol::Deck>(decoded);
        setPileFromDeck(deck);
        auto solved = solver::solve(solver::dealtBoard());
        ASSERT_TRUE(solved);
        moves = *solved;
        deal(deck);
    }

    // The model laid out, and a display card at the place of each card on it: the columns from
    // row 1 up, the free cells, the home piles from the ace up (so each top card lies in front).
    void layOut(const FixedTable& fixed) {
        buildScene();
        session->deal.dealUnPrecision = 0;
        const TableModel& model = table().model = layTable(fixed);
        for (int c = 1; c <= 8; ++c)
            for (int index : model.columns[c])
                showCard(makeCard(index));
        for (int i = 1; i <= 4; ++i)
            if (model.freeCells[i]) showCard(makeCard(model.freeCells[i]));
        for (int h = 1; h <= 4; ++h)
            for (int rank = 1; rank <= 13; ++rank)
                for (int index = 1; index <= 52; ++index)
                    if (playCard(index).gameValue == rank &&
                        model.spots[index].pile == Pile{Area::HomeCell, h})
                        showCard(makeCard(index));
        for (int c = 1; c <= 8; ++c)
            table().columnSlots[c].image->isVisible = true;
        session->input.unlock();
    }

    // What the deal gives every card it makes: this game's touch handler.
    std::function<void(const TableCardRef&)> attachTouch() {
        return [this](const TableCardRef& c) { session->input.attach(c); };
    }

    TableCardRef makeCard(const std::string& name) { return makeCard(cardIndex(name)); }
    TableCardRef makeCard(int index) {
        auto c = table().group->add<TableCard>();
        const Card& k = card[index];
        c->cardIndex = index;
        c->suit = k.suit, c->value = k.value, c->gameValue = k.gameValue, c->color = k.color;
        c->face = c->add<engine::Image>(cardFaceImage(k.suit, k.value), cardSettings.width,
                                        cardSettings.height);
        c->back = c->add<engine::Image>(cardBackImage(1), cardSettings.width, cardSettings.height);
        c->back->isVisible = false;
        session->input.attach(c);
        table().cards[index] = c;
        return c;
    }
    // Puts a display card where the model has it.
    void showCard(const TableCardRef& c) {
        const Spot& spot = table().model.spots[c->cardIndex];
        engine::Point at = spot.pile.area == Area::Column
                               ? cardPosition(spot.pile.idx, spot.row)
                               : engine::Point{table().placeOf(spot.pile)->image->x,
                                               table().placeOf(spot.pile)->image->y};
        c->x = at.x, c->y = at.y;
    }

    // The card of that name on the table.
    TableCardRef find(const std::string& name) { return table().cardOf(cardIndex(name)); }

    std::vector<std::string> captionTexts() const {
        std::vector<std::string> texts;
        for (auto& child : captions->children())
            texts.push_back(child->name);
        return texts;
    }
    int soundsOf(GameSound kind) const {
        return int(std::count(sounds.begin(), sounds.end(), kind));
    }

    fs::path root;
    std::optional<PlaySession> session;
    std::shared_ptr<engine::Group> view, captions;
    std::vector<GameSound> sounds;
    int winsStarted = 0;
    int timeUps = 0;
};
