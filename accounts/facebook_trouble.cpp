#include "accounts/facebook_trouble.h"

#include "app/constants.h"

std::string facebookTrouble(const engine::facebook::Event& event) {
    if (event.unreachable) return "No connection to Facebook. Please try again later.";
    if (event.response.empty()) return TRY_AGAIN;
    return event.response;
}

std::string facebookTroubleTitle(int step) {
    return ERROR + " (" + std::to_string(step) + ")";
}
