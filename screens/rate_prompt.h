#pragma once
// Rating the game in its store, and the prompt on the main menu that asks for it.

// Opens the store's listing of the game, where it is rated (the desktop has no rate dialog).
void rateGame();
// Whether this edition's store listing is configured: without it nothing offers to rate the game.
bool canRate();

namespace myRate {

// Shows the prompt when the count of starts and resumes is a multiple of 5 (and counts one more,
// so it comes once for each such count); never during a challenge, once the game is rated, or
// when it cannot be rated.
// Returns whether it showed.
bool maybeShow();
// The prompt over everything: rate the game now, or not now.
void show();
// Cancels the fade-in and removes the prompt.
void cleanUp();

} // namespace myRate
