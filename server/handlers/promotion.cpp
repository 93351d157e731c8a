// The promotion service: the maker's other games, as the operator listed them.

#include "server/handlers/fields.h"
#include "server/handlers/service.h"

#include <algorithm>

namespace server {

namespace {

using protocol::Refusal;

// Eighteen nines, the most the number parser's 18 digits can hold.
constexpr std::int64_t MAX_APP_ID = 999999999999999999;

} // namespace

Answer listPromotedGames(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    std::int64_t appId = fields.number("appID", 0, MAX_APP_ID);
    auto system = static_cast<int>(fields.number("os", 1, 4));
    fields.number("order", 0, 1000);
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto games = nlohmann::json::array();
    for (const PromotedGame& game : service.promotedGames) {
        if (game.appId == appId) continue;
        if (!game.systems.empty() &&
            std::find(game.systems.begin(), game.systems.end(), system) == game.systems.end())
            continue;
        games.push_back({game.title, game.description, game.picturePath, game.storeAddress});
    }
    return jsonAnswer(games);
}

// The list is taken whole or not at all: the first bad entry sets `error` and ends the reading,
// even if the entries before it were good. On success `error` is left as it was.
std::optional<std::vector<PromotedGame>> readPromotedGames(const std::string& json,
                                                           std::string& error) {
    // With exceptions turned off, broken JSON gives a discarded value, which is not an array, so
    // syntax errors get the same message as a wrong top-level type.
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_array()) {
        error = "the promoted games must be a JSON array of objects";
        return std::nullopt;
    }
    std::vector<PromotedGame> games;
    for (const auto& entry : parsed) {
        // Gives nullopt both for a missing key and for a value that is not a string, so neither
        // can throw. An empty string counts as present.
        auto textOf = [&](const char* key) -> std::optional<std::string> {
            auto found = entry.find(key);
            if (found == entry.end() || !found->is_string()) return std::nullopt;
            return found->get<std::string>();
        };
        if (!entry.is_object()) {
            error = "every promoted game must be a JSON object";
            return std::nullopt;
        }
        auto title = textOf("title"), description = textOf("desc"), picture = textOf("urlImg"),
             store = textOf("urlApp");
        if (!title || !description || !picture || !store) {
            error = "every promoted game needs the texts title, desc, urlImg and urlApp";
            return std::nullopt;
        }
        PromotedGame game{std::nullopt, {}, *title, *description, *picture, *store};
        // The id may be left out, but if the key is there it must hold a whole number; even null
        // is refused.
        if (auto id = entry.find("appID"); id != entry.end()) {
            if (!id->is_number_integer()) {
                error = "appID must be a whole number";
                return std::nullopt;
            }
            game.appId = id->get<std::int64_t>();
        }
        // Leaving os out has the same effect as an empty array: the game is listed for all
        // systems. The types are checked before the loop, so get<int> does not meet a text or a
        // fraction.
        if (auto systems = entry.find("os"); systems != entry.end()) {
            if (!systems->is_array() ||
                !std::all_of(systems->begin(), systems->end(),
                             [](const auto& os) { return os.is_number_integer(); })) {
                error = "os must be an array of whole numbers";
                return std::nullopt;
            }
            for (const auto& os : *systems)
                game.systems.push_back(os.get<int>());
        }
        games.push_back(std::move(game));
    }
    return games;
}

} // namespace server
