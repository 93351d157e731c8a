#include "startup/options.h"

#include "engine/platform/bounded_file.h"
#include "protocol/deal_number.h"

#include <charconv>
#include <variant>

namespace {

// The whole text must be a number: "12" passes, "12px" stops at the p and fails, and so do an
// empty text, a leading space or plus sign, and a value too large for T. `out` may already hold 12
// after the "12px" failure, so use it only on success.
template <class T> bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so "1280x720x2"
// fails on "720x2". Both sides must lie from 64 to 16384, limits included.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 64 &&
           h >= 64 && w <= 16384 && h <= 16384;
}

// A deck text, or "@FILE" naming a file that holds one.
bool parseDeal(const std::string& text, protocol::Deck& deck, std::string& error) {
    std::string deckText = text;
    if (!text.empty() && text.front() == '@') {
        auto content = engine::readBoundedFile(text.substr(1), engine::SMALL_RECORD_LIMIT);
        if (!content) {
            error = "--deal cannot read " + text.substr(1);
            return false;
        }
        deckText = content.bytes;
    }
    auto decoded = protocol::decodeDeck(deckText);
    if (auto* refused = std::get_if<protocol::DeckError>(&decoded)) {
        error = "--deal: " + refused->reason;
        return false;
    }
    deck = std::get<protocol::Deck>(decoded);
    return true;
}

} // namespace

std::string usageText() {
    return "Usage: brindle-freecell [options]\n"
           "\n"
           "Options:\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n"
           "  --headless             run without a window (virtual clock)\n"
           "  --window WxH           window size in pixels (default: as the window was left last\n"
           "                         time, else 1280x720)\n"
           "  --fullscreen           fill the screen\n"
           "  --offline              behave as if there were no network connection\n"
           "  --documents DIR        where the game stores its data\n"
           "  --temporary DIR        where the game keeps temporary files\n"
           "  --resources DIR        the game's resource folder (default: resources/ beside the\n"
           "                         program, else ../share/brindle-freecell from its folder)\n"
           "  --settings FILE        the settings file (JSON)\n"
           "  --set KEY=VALUE        override one setting\n"
           "  --seed N               fix the random generator instead of seeding it from the "
           "clock\n"
           "  --deal DECK|@FILE      start in a quick game dealing this order (a JSON array of\n"
           "                         the 52 card indices); every quick game of the run deals it\n"
           "  --deal-number N        start in a quick game on classic deal N (1 to 1000000)\n"
           "  --print-deal           print the layout that would be dealt (with --deal,\n"
           "                         --deal-number, or else a random one), one column a\n"
           "                         line, and exit\n"
           "  --screenshot FILE      write a PNG of the screen after --after MS, then exit\n"
           "  --after MS             milliseconds of game time before the screenshot\n"
           "  --create-init-db FILE  build the initial database and exit\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool afterGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = o.windowChosen = true;
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window takes WIDTHxHEIGHT in pixels, e.g. 1280x720";
                return std::nullopt;
            }
            o.windowChosen = true;
        } else if (a == "--documents" || a == "--temporary" || a == "--resources" ||
                   a == "--settings" || a == "--screenshot" || a == "--create-init-db") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = a + " needs a non-empty value";
                return std::nullopt;
            }
            (a == "--documents"    ? o.documents
             : a == "--temporary"  ? o.temporary
             : a == "--resources"  ? o.resources
             : a == "--settings"   ? o.settingsFile
             : a == "--screenshot" ? o.screenshot
                                   : o.createInitDb) = v;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            if (v.find('=') == std::string::npos || v.front() == '=') {
                error = "--set takes KEY=VALUE";
                return std::nullopt;
            }
            o.settingOverrides.push_back(v);
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, seed)) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--deal") {
            protocol::Deck deck{};
            if (!value(v) || !parseDeal(v, deck, error)) return std::nullopt;
            o.deal = deck;
        } else if (a == "--deal-number") {
            if (!value(v)) return std::nullopt;
            o.dealNumber = protocol::parseDealNumber(v);
            if (!o.dealNumber) {
                error = "--deal-number takes a deal number from " +
                        std::to_string(protocol::DEAL_NUMBER_MIN) + " to " +
                        std::to_string(protocol::DEAL_NUMBER_MAX);
                return std::nullopt;
            }
        } else if (a == "--print-deal")
            o.printDeal = true;
        else if (a == "--after") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, o.screenshotAfter) || o.screenshotAfter < 0) {
                error = "--after takes a whole number of milliseconds";
                return std::nullopt;
            }
            afterGiven = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.deal && o.dealNumber) {
        error = "--deal and --deal-number cannot go together";
        return std::nullopt;
    }
    if (afterGiven && !o.screenshot) {
        error = "--after goes with --screenshot";
        return std::nullopt;
    }
    return o;
}

std::filesystem::path defaultResourceFolder(const std::filesystem::path& programFolder) {
    auto beside = programFolder / "resources";
    if (std::filesystem::is_directory(beside)) return beside;
    // For a program in /usr/bin this gives /usr/share/brindle-freecell. The path is returned
    // without a test that it exists; main makes that test and stops if there is no folder.
    return programFolder.parent_path() / "share" / "brindle-freecell";
}
