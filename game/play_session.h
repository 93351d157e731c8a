#pragma once
// One game on a screen, from its table being built to the screen being left. It puts the camera
// with the table in it into the screen; its end stops everything the game started (the deal,
// card input, the clock, the win and its snow, the suit bursts, the captions, the play hooks)
// and forgets the table and the camera, so nothing of the game outlives it. The display objects
// go with the screen.

#include "engine/display/display.h"

class PlaySession {
  public:
    PlaySession(engine::Group& screen, bool challenge, int backPicture);
    // Ends the game (once). Not left to the destructor: a session dropped as the program exits
    // would reach modules already gone.
    void end();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

  private:
    bool ended_ = false;
};
