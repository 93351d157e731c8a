#include "app/config.h"

#include "engine/platform/bounded_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>

// Empty until a loaded configuration is assigned; get doesn't fall back on the defaults.
Config config;

namespace {

// The maker's and the store's addresses and the Facebook app id are the operator's or the
// packager's to give: until they are, the controls that lead to them are not shown.
const std::map<std::string, std::string> defaults = {
    {"server_url", "http://127.0.0.1:8080/"},
    {"master_key", "brindle"},
    {"facebook_app_id", ""},
    {"facebook_graph_url", "https://graph.facebook.com/"},
    {"facebook_login_url", "https://graph.facebook.com/"},
    {"facebook_dialog_url", "https://www.facebook.com/dialog/"},
    {"facebook_client_token", ""},
    {"homepage", ""},
    {"promo_url", "http://127.0.0.1:8080/ourGames/ourGames3.php"},
    {"promo_app_id", "1"},
    {"rate_url", ""},
    {"rate_url_free", ""},
    {"probe_url", "https://www.example.com/"},
    {"analytics_file", "analytics.jsonl"},
    {"analytics_key", "BRINDLELOCALSINK0001"},
    {"store", "1"},
    {"ad_banner_unit", ""},
    {"ad_interstitial_unit", ""},
    {"game_page", ""},
    {"share_picture", ""},
    {"twitter_compose_url", "https://twitter.com/intent/tweet"},
};

// Turns "server_url" into "BRINDLE_SERVER_URL". The cast matters because toupper is undefined for
// negative char values.
std::string environmentName(const std::string& key) {
    std::string name = "BRINDLE_";
    for (char c : key)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

std::string Config::get(const std::string& key) const {
    // An unknown key and a setting left empty look the same to the caller.
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

bool isConfigured(const std::string& key) {
    return !config.get(key).empty();
}

std::optional<std::string> facebookPictureUrl(const std::string& facebookId) {
    if (facebookId.empty() || !std::all_of(facebookId.begin(), facebookId.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return std::nullopt;
    std::string base = config.get("facebook_graph_url");
    // Lets the setting be written with or without its final slash.
    if (!base.empty() && base.back() != '/') base += '/';
    return base + facebookId + "/picture?width=150&height=150";
}

Config loadConfig(const std::string& settingsFile, const std::vector<std::string>& overrides,
                  std::string& error) {
    Config c;
    c.values = defaults;
    if (!settingsFile.empty()) {
        auto in = engine::readBoundedFile(settingsFile, engine::DOCUMENT_LIMIT);
        if (in.result == engine::FileRead::TooLarge) {
            error = "settings file " + settingsFile + " is too large";
            return c;
        }
        if (in) {
            auto parsed = nlohmann::json::parse(in.bytes, nullptr, false);
            if (!parsed.is_object()) {
                error = "settings file " + settingsFile + " is not a JSON object";
                return c;
            }
            for (auto& [key, value] : parsed.items()) {
                if (!defaults.count(key)) {
                    error = "settings file " + settingsFile + ": unknown setting " + key;
                    return c;
                }
                c.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
            }
        }
    }
    for (auto& [key, value] : defaults) {
        (void)value;
        if (const char* env = std::getenv(environmentName(key).c_str())) c.values[key] = env;
    }
    for (auto& item : overrides) {
        auto eq = item.find('=');
        std::string key = item.substr(0, eq);
        if (!defaults.count(key)) {
            error = "unknown setting " + key;
            return c;
        }
        c.values[key] = item.substr(eq + 1);
    }
    return c;
}
