/*
 * Runs a server process that offers exactly the promoted games a test passes in as JSON text, by
 * writing them to a file and naming that file in the arguments given to the base class.
 */
#pragma once
// A real brindle-server for the hub's tests, serving the promoted games the test gives.

#include "support/server_process.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class GameServer : public servertest::ServerProcess {
  public:
    GameServer(const std::filesystem::path& folder, const std::string& promotedGames,
               std::vector<std::string> extraArgs = {})
        : ServerProcess(withPromotions(folder, promotedGames, std::move(extraArgs))) {}

  private:
    static std::vector<std::string> withPromotions(const std::filesystem::path& folder,
                                                   const std::string& games,
                                                   std::vector<std::string> args) {
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the base constructor gets its path.
        std::ofstream(folder / "promo.json") << games;
        args.insert(args.begin(), {"--promo-file", (folder / "promo.json").string()});
        return args;
    }
};
