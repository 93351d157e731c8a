/*
 * Maps refusals to two-character codes and back by their enum numbers.
 */
#include "protocol/refusal.h"

namespace protocol {

std::string refusalCode(Refusal refusal) {
    return std::string(1, 'e') += std::to_string(static_cast<int>(refusal));
}

std::optional<Refusal> parseRefusal(std::string_view answer) {
    // The match is exact, so "e4" followed by a line break is no refusal. One digit is read, so
    // codes must stay below 10.
    if (answer.size() != 2 || answer[0] != 'e') return std::nullopt;
    int code = answer[1] - '0';
    if (code < static_cast<int>(Refusal::BadRequest) ||
        code > static_cast<int>(Refusal::Unavailable))
        return std::nullopt;
    return static_cast<Refusal>(code);
}

} // namespace protocol
