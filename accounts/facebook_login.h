#pragma once
// The Facebook login of the login menu.

// Starts the Facebook login; the loading overlay that the menu showed stays until it ends.
void doFacebookFirstLogin();
