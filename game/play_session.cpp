#include "game/play_session.h"

#include "game/captions.h"
#include "game/effects.h"
#include "game/layout.h"
#include "game/play_sounds.h"
#include "game/suit_particles.h"

#include "engine/runtime.h"

#include <algorithm>
#include <string>

namespace {

// A card went home: its sound, a burst of its suit, a turn, its points caption; a king grows its
// suit's emblem, and the fourth starts the celebration.
void celebrateHome(const TableCardRef& m, const Placement& placed, TableState& table,
                   const TableCamera& camera, const PlayHooks& hooks) {
    playGameSound(GameSound::Home);
    engine::Point onScreen = camera.screenPosition({m->x, m->y});
    particleScale(m->suit, camera.currentScale());
    particleEmitter(onScreen.x, onScreen.y, m->suit);
    table.moves.keep(engine::tweenTo(
        m,
        {.to = {{engine::Prop::Rotation, 360}}, .time = 800, .easing = engine::Easing::OutExpo}));
    // Appended, not "+" + text: GCC 12 warns falsely of overlapping copies (-Wrestrict) there.
    std::string gained = "+";
    gained += std::to_string(table.model.cardsHome);
    printFall(gained, onScreen.x, onScreen.y);
    if (placed.suitDone && hooks.suitCompleted) hooks.suitCompleted(m);
    if (placed.gameWon && hooks.startWinSequence) hooks.startWinSequence();
}

} // namespace

PlaySession::PlaySession(engine::Group& screen, bool challenge, int backPicture)
    : camera(screen.add<TableCamera>(table.model, challenge)) {
    buildTable(*camera, backPicture, table);
    input.setTouchListener([this] { keys.hide(); });
    keyListener_ = engine::runtime().addKeyListener(
        [this](const engine::KeyEvent& e) { return keys.onKey(e); });
}

void PlaySession::commitMove(const TableCardRef& m) {
    if (undoAllowed) history.record(table.model, closestCard, scoring.points);
    Placement placed = input.putDown(m);
    if (placed.wentHome) {
        scoring.bookHomeMove(table.model.cardsHome);
        celebrateHome(m, placed, table, *camera, hooks);
    }
    camera->cameraMaybeMove();
    if (hooks.menuMaybeMove) hooks.menuMaybeMove();
    input.settle();
    keys.refresh();
}

bool PlaySession::undo() {
    TableModel& model = table.model;
    if (!undoAllowed || model.busy || model.suitsDone == 4 || win.winSequenceStarted())
        return false;
    std::optional<MoveHistory::Step> step = history.takeBack();
    if (!step) return false;
    std::vector<int> moved;
    for (int index = 1; index <= 52; ++index)
        if (model.spots[index] != step->before.spots[index]) moved.push_back(index);
    for (int index : moved)
        if (inHomeCell(model, index) && playCard(index).gameValue == 13)
            win.suitTakenBack(playCard(index).suit);
    model = std::move(step->before);
    scoring.points = step->points;
    // A run goes back from its lowest card up, each in front of the one it lies on.
    std::ranges::sort(moved, {}, [&model](int index) { return model.spots[index].row; });
    for (int index : moved)
        if (const TableCardRef& card = table.cardOf(index)) layBack(*card);
    camera->cameraMaybeMove();
    if (hooks.menuMaybeMove) hooks.menuMaybeMove();
    keys.hide(); // a run held by keys need no longer lie where it was picked up
    return true;
}

void PlaySession::layBack(TableCard& card) {
    const Spot& spot = table.model.spots[card.cardIndex];
    engine::Point at = spot.pile.area == Area::Column     ? cardPosition(spot.pile.idx, spot.row)
                       : spot.pile.area == Area::FreeCell ? freeCellPosition(spot.pile.idx)
                                                          : homeCellPosition(spot.pile.idx);
    card.x = at.x;
    card.y = at.y;
    card.rotation = 0;
    card.setScale(1);
    card.toFront();
}

void PlaySession::end() {
    if (ended_) return;
    ended_ = true;
    engine::runtime().removeKeyListener(keyListener_);
    scoring.removeClockTimer();
    particleCleanUp();
    input.stop();
    deal.stopDeal();
    verdict.stop();
    removeCaptions();
    win.clearWinSequence();
    hooks = {};
    setCaptionLayer(nullptr);
    table.moves.cancelAll();
    camera->stop();
}
