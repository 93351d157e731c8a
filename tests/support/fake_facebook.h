#pragma once
// A stand-in for the Facebook Graph API on 127.0.0.1: the login for devices (a code the test
// confirms, lets lapse, or leaves pending), the "me" request of the game (id and name), the
// token check of the game server ("me" with fields=id, for tokens "good-" + id), photo uploads
// ("me/photos") and profile pictures ("<id>/picture").

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeFacebook {
  public:
    FakeFacebook();
    ~FakeFacebook();

    std::string url() const; // ends in "/"
    // The player confirms the code in a browser as this Facebook user.
    void confirm(const std::string& facebookId, std::optional<std::string> name);
    void expireCode();
    void failGraph(bool fails); // "me" of the game answers a Graph error
    int polls() const;          // login-status requests so far
    std::string lastScope() const;

    struct Upload {
        std::string token, message, file; // the file's bytes
    };
    std::vector<Upload> uploads() const;
    void refuseUploads(bool refuses); // "me/photos" answers a Graph error
    // What "<id>/picture" answers with; every address asked for, with its query.
    void setPicture(std::string bytes);
    std::vector<std::string> pictureRequests() const;

  private:
    struct Running;
    std::unique_ptr<Running> running_;
};
