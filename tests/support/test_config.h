#pragma once
// The settings as the game loads them, except that every address the game requests by itself is a
// closed local port: a test talks only to the servers it started, never to one that happens to
// listen on the default port, nor to the internet. Later settings in `overrides` win.

#include "app/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline Config testConfig(const std::vector<std::string>& overrides = {}) {
    const std::string closed = "http://127.0.0.1:0/";
    std::vector<std::string> settings = {
        "server_url=" + closed, "promo_url=" + closed + "ourGames/ourGames3.php",
        "probe_url=" + closed, "facebook_graph_url=" + closed, "facebook_login_url=" + closed};
    settings.insert(settings.end(), overrides.begin(), overrides.end());
    std::string error;
    Config loaded = loadConfig("", settings, error);
    EXPECT_TRUE(error.empty()) << error;
    return loaded;
}
