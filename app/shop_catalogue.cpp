/*
 * Fills shopSettings with the built-in shop entries and turns the player's stored background
 * choice into one of them. defineShopCatalogue has to run before the lookups can give a real
 * table; until then chosenTable hands out a neutral item. The choice itself stays in `info`, so
 * each lookup reads it anew and a change shows at the next call.
 */
#include "app/shop_catalogue.h"

#include "app/globals.h"
#include "storage/rows.h"

int chosenTableEntry() {
    // An absent row counts as 0, which then goes through the same test as a stored number.
    int chosen = info.has(INFO_BACKGROUND) ? info.at(INFO_BACKGROUND) : 0;
    // The test asks only whether the catalogue holds the entry, not whether that entry is a table.
    // The fallback costs nothing, so it suits a player who has bought no background.
    return shopSettings.has(chosen) ? chosen : SHOP_GREEN_CASINO;
}

const ShopItem& chosenTable() {
    // Before the catalogue is defined nothing is tinted.
    static const ShopItem untinted;
    // With an empty catalogue this is still SHOP_GREEN_CASINO, an entry that does not exist yet,
    // hence the second has() below. `untinted` is static so that the returned reference stays
    // valid after the call.
    int entry = chosenTableEntry();
    return shopSettings.has(entry) ? shopSettings.at(entry) : untinted;
}

// Can be run again: it rebuilds every entry from the values below. Fetch chosenTable() afresh
// afterwards and do not keep a reference from before, as the entries are cleared first.
void defineShopCatalogue() {
    // Drops whatever was stored since the last call, changed values as well as extra entries.
    shopSettings.clear();
    // name, price, value, thumbnail, table picture, tint, drop-target tint, card back
    shopSettings[SHOP_AD_FREE] = {"Remove ads", 500, 0, "", "", 255, 255, 255, 255, 255, 255, 1};
    // The values go in by position, so a new ShopItem field in the middle would shift all that
    // follow. Here 300 is the price, 1 the value, the first three 255s the tint, then 255, 230,
    // 120 the drop-target tint and 1 the card back, the same back as the green casino's.
    shopSettings[SHOP_CUSTOM_BACKGROUND] = {"Your own photo",
                                            300,
                                            1,
                                            "images/tables/photoThumb.jpg",
                                            "",
                                            255,
                                            255,
                                            255,
                                            255,
                                            230,
                                            120,
                                            1};
    // The three casino entries name the same thumbnail and table picture; the tint is what sets
    // them apart on screen, here 70, 175, 100. Replacing casino.jpg therefore changes all three.
    shopSettings[SHOP_GREEN_CASINO] = {"Green casino",
                                       0,
                                       1,
                                       "images/tables/casinoThumb.jpg",
                                       "images/tables/casino.jpg",
                                       70,
                                       175,
                                       100,
                                       255,
                                       230,
                                       120,
                                       1};
    shopSettings[SHOP_BLUE_CASINO] = {"Blue casino",
                                      200,
                                      1,
                                      "images/tables/casinoThumb.jpg",
                                      "images/tables/casino.jpg",
                                      80,
                                      130,
                                      225,
                                      255,
                                      230,
                                      120,
                                      2};
    shopSettings[SHOP_RED_CASINO] = {"Red casino",
                                     200,
                                     1,
                                     "images/tables/casinoThumb.jpg",
                                     "images/tables/casino.jpg",
                                     215,
                                     70,
                                     70,
                                     255,
                                     240,
                                     160,
                                     3};
    shopSettings[SHOP_SALOON] = {"Saloon",
                                 300,
                                 1,
                                 "images/tables/saloonThumb.jpg",
                                 "images/tables/saloon.jpg",
                                 255,
                                 255,
                                 255,
                                 255,
                                 210,
                                 120,
                                 4};
    shopSettings[SHOP_SPACE] = {"Space",
                                400,
                                1,
                                "images/tables/spaceThumb.jpg",
                                "images/tables/space.jpg",
                                255,
                                255,
                                255,
                                150,
                                200,
                                255,
                                5};
    shopSettings[SHOP_UNDERWATER] = {"Underwater",
                                     400,
                                     1,
                                     "images/tables/underwaterThumb.jpg",
                                     "images/tables/underwater.jpg",
                                     255,
                                     255,
                                     255,
                                     160,
                                     255,
                                     230,
                                     6};
    // Not a table, like the ad-free entry: the tints are plain 255s and the card back is 1, just
    // to fill the positions.
    shopSettings[SHOP_CHALLENGE_GAMES] = {
        "Challenge games", 0, 0, "", "", 255, 255, 255, 255, 255, 255, 1};
}
