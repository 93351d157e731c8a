#include "game/play_session.h"

#include "game/camera.h"
#include "game/captions.h"
#include "game/card_input.h"
#include "game/deal.h"
#include "game/play_hooks.h"
#include "game/scoring.h"
#include "game/snow.h"
#include "game/suit_particles.h"
#include "game/table.h"
#include "game/win_sequence.h"

PlaySession::PlaySession(engine::Group& screen, bool challenge, int backPicture) {
    buildCamera(screen, challenge);
    buildTable(*camera, backPicture);
}

void PlaySession::end() {
    if (ended_) return;
    ended_ = true;
    snow::cleanUp();
    removeClockTimer();
    particleCleanUp();
    stopCardInput();
    stopDeal();
    removeCaptions();
    clearWinSequence();
    playHooks = {};
    setCaptionLayer(nullptr);
    clearTable();
    removeCamera();
}
