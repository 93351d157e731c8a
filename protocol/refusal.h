#pragma once
// The refusal codes the game server answers in place of "OK" or a JSON array. The game shows the
// code to the player; the meanings below are the server's and are stable so that logs and support
// can read them.

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

enum class Refusal {
    BadRequest = 1,       // a field is missing, malformed or out of range; the body is too large
    NameTaken = 2,        // the user name belongs to another account
    Unknown = 3,          // no such player or game
    NotPermitted = 4,     // not the caller's game, game closed, id taken, token not valid,
                          // nothing to collect
    ImpossibleResult = 5, // a score or time bonus that no game can reach
    Unavailable = 6,      // the server could not complete the request now; try again later
};

// "e1" .. "e6".
std::string refusalCode(Refusal refusal);

// The refusal an answer is exactly the code of, if any.
std::optional<Refusal> parseRefusal(std::string_view answer);

} // namespace protocol
