#include "game/play_session.h"

#include "game/camera.h"
#include "game/captions.h"
#include "game/deal.h"
#include "game/effects.h"
#include "game/play_sounds.h"
#include "game/snow.h"
#include "game/suit_particles.h"
#include "game/table.h"
#include "game/win_sequence.h"

#include <string>

namespace {

// A card went home: its sound, a burst of its suit, a turn, its points caption; a king grows its
// suit's emblem, and the fourth starts the celebration.
void celebrateHome(const TableCardRef& m, const Placement& placed, const PlayHooks& hooks) {
    playGameSound(GameSound::Home);
    engine::Point onScreen = screenPosition({m->x, m->y});
    particleScale(m->suit, cameraScale());
    particleEmitter(onScreen.x, onScreen.y, m->suit);
    keepTableTween(engine::tweenTo(
        m,
        {.to = {{engine::Prop::Rotation, 360}}, .time = 800, .easing = engine::Easing::OutExpo}));
    printFall("+" + std::to_string(table.model.cardsHome), onScreen.x, onScreen.y);
    if (placed.suitDone && hooks.suitCompleted) hooks.suitCompleted(m);
    if (placed.gameWon && hooks.startWinSequence) hooks.startWinSequence();
}

} // namespace

PlaySession::PlaySession(engine::Group& screen, bool challenge, int backPicture) {
    buildCamera(screen, challenge);
    buildTable(*camera, backPicture);
}

void PlaySession::commitMove(const TableCardRef& m) {
    Placement placed = input.putDown(m);
    if (placed.wentHome) {
        scoring.bookHomeMove(table.model.cardsHome);
        celebrateHome(m, placed, hooks);
    }
    cameraMaybeMove();
    if (hooks.menuMaybeMove) hooks.menuMaybeMove();
    input.settle();
}

void PlaySession::end() {
    if (ended_) return;
    ended_ = true;
    snow::cleanUp();
    scoring.removeClockTimer();
    particleCleanUp();
    input.stop();
    stopDeal();
    removeCaptions();
    clearWinSequence();
    hooks = {};
    setCaptionLayer(nullptr);
    clearTable();
    removeCamera();
}
