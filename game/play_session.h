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
#include "game/move_history.h"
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
    // Takes back the last move: the table and the points as they were before it, its cards laid
    // back where they lay, so the next card home earns what the undone one did. Refused (false)
    // unless undo is allowed, while a card is lifted or in flight or the deal runs, once the win
    // has begun, and at the deal.
    bool undo();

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
    // Whether this game may take moves back: a quick game with undo on. Set before play; a
    // challenge is one try.
    bool undoAllowed = false;
    MoveHistory history; // kept only while undo is allowed

  private:
    // Puts a display card where the model has it, in front of the cards of its pile.
    void layBack(TableCard& card);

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
