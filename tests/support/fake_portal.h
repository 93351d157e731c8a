#pragma once
// A private session bus for a test (a dbus-daemon of its own on a socket in a fresh folder) and,
// on request, a stand-in for the desktop portal's file chooser on it, which answers every
// OpenFile as the test says and remembers what it was asked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FakePortal {
  public:
    // `withPortal` false gives a bus on which no portal runs or can be started. The daemon is
    // found on the PATH, so a test starts the bus before it narrows the PATH.
    explicit FakePortal(bool withPortal);
    ~FakePortal();

    std::string address() const; // for DBUS_SESSION_BUS_ADDRESS

    // How the next choosers answer: the portal's response (0 chosen, 1 cancelled, 2 ended) with
    // the chosen addresses, or an error instead of a chooser (a portal without one).
    void answer(std::uint32_t response, std::vector<std::string> uris);
    void refuse();

    struct Asked {
        std::string title;
        std::vector<std::string> mimeTypes;
        bool modal = false;
    };
    std::vector<Asked> asked() const;

  private:
    struct Running;
    std::unique_ptr<Running> running_;
};
