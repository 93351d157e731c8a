#pragma once
// One game on a screen, from its table being built to the screen being left. It puts the camera
// with the table in it into the screen and holds the table, the camera, the game's points and
// clock, its deal, its card input, its win sequence and what play sets off around the table, and
// commits every move; its end stops everything the game started (the deal, card input, the clock,
// the win and its snow, the suit bursts, the captions and the table's moves), so nothing of the
// game outlives it. The display objects go with the screen.

#include "game/camera.h"
#include "game/card_input.h"
#include "game/deal.h"
#include "game/deal_verdict.h"
#include "game/key_play.h"
#include "game/play_hooks.h"
#include "game/scoring.h"
#include "game/table.h"
#include "game/win_sequence.h"

#include "engine/display/display.h"

#include <memory>

class PlaySession {
  public:
    PlaySession(engine::Group& screen, bool challenge, int backPicture);
    // Ends the game (once). Not left to the destructor: a session dropped as the program exits
    // would reach modules already gone.
    void end();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Puts the moved card down on closestCard and tells the others, in this order: scoring, the
    // effects and sounds (the celebration at the fourth king), the camera, the screen around the
    // table, and input, which settles and carries out a queued tap.
    void commitMove(const TableCardRef& card);

    TableState table;
    const std::shared_ptr<TableCamera> camera;
    PlayHooks hooks;
    Scoring scoring;
    Deal deal{table};
    WinSequence win{table, *camera, scoring};
    CardInput input{table, *camera, hooks, deal,
                    [this](const TableCardRef& moved) { commitMove(moved); }};
    KeyPlay keys{table, input, hooks};
    DealVerdict verdict; // the solver's, judged while the deal runs

  private:
    int keyListener_ = 0;
    bool ended_ = false;
};

// A scene with a game in play, as start-up sees it when the program is suspended.
class PlayingScene {
  public:
    // The points the game has reached so far.
    virtual int pointsSoFar() const = 0;

  protected:
    ~PlayingScene() = default;
};
