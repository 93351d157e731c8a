#pragma once
// The game's settings: defaults for a local setup, then the settings file, then environment
// variables (BRINDLE_<KEY> in capitals), then --set KEY=VALUE.

#include <map>
#include <optional>
#include <string>
#include <vector>

struct Config {
    std::map<std::string, std::string> values;
    std::string get(const std::string& key) const;
};

// Keys: server_url (the game server's base URL), master_key (the password-hashing key),
// facebook_app_id, facebook_graph_url (the Graph API: requests, uploads and profile pictures),
// facebook_login_url (where the login for devices is asked for), facebook_dialog_url (where the
// feed and invitation dialogs open), facebook_client_token (sent with the app id), homepage (the
// maker's web site), promo_url (the promotion service), promo_app_id (this game's number in the
// maker's catalogue), rate_url and rate_url_free (the store listings of the full and the free
// edition, where the game is rated), probe_url, analytics_file, analytics_key, store,
// ad_banner_unit and ad_interstitial_unit (the ad units of the platform the build is made for),
// game_page (the game's web page, which shares link to), share_picture (the picture of a Facebook
// post) and twitter_compose_url (the Twitter composer on the web).
Config loadConfig(const std::string& settingsFile, const std::vector<std::string>& overrides,
                  std::string& error);

extern Config config;

// Whether a setting holds a value. A control that leads to an address or an app id that is not
// configured is not shown.
bool isConfigured(const std::string& key);

// The 150 x 150 public profile picture of a Facebook user on the configured Graph API; nothing for
// an id that is not a Facebook id (digits only), so no text from elsewhere shapes the address.
std::optional<std::string> facebookPictureUrl(const std::string& facebookId);
