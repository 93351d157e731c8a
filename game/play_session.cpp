#include "game/play_session.h"

#include "game/captions.h"
#include "game/effects.h"
#include "game/play_sounds.h"
#include "game/suit_particles.h"

#include "engine/runtime.h"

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
