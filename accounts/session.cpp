#include "accounts/session.h"

// The saved-login file arrives with the account client.
void parseSessionTokenLoad() {}
