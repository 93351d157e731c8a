#include "app/screen_kit_setup.h"

#include "app/screen_kit.h"

#include "engine/fx/glyph_set.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"

#include <filesystem>

void registerFonts() {
    // The engine opens the faces on first use and falls back to a system face; say so early.
    for (const std::string& face : {FONT5, FONT7}) {
        std::error_code ec;
        auto file = engine::folderPath(engine::Folder::Resource) / "fonts" / face;
        if (!std::filesystem::exists(file, ec))
            engine::consoleLine("font missing, a system face stands in: " + face);
    }
}

void registerBitmapFont() {
    engine::fx::GlyphSetDescription captions;
    captions.dataFile = "fonts/SmokyGlass_Big_Copper.json";
    captions.charOrder = "0123456789A\u00c4BCDEFGHIJKLMNO\u00d6PQRSTU\u00dcVWXYZ'*@():,$.!-%+?;#/_";
    captions.blankWidth = 20;
    captions.charYOffsets = {{U'.', 9}, {U'\'', -9}};
    // The player names of the lobby and the leaderboards; the set has a blank of its own.
    engine::fx::GlyphSetDescription names;
    names.dataFile = "fonts/PlayerNames.json";
    names.charOrder = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                      " {}+-><,.:;!'#$%&/@()_";
    names.blankWidth = 10;
    for (auto& [name, description] : {std::pair{FONT2, captions}, std::pair{FONT3, names}}) {
        std::string error;
        if (!engine::fx::registerGlyphSet(name, description, error))
            engine::consoleLine("bitmap font " + name + " not registered: " + error);
    }
}
