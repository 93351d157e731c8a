#pragma once
// The country table: entry 1 is "Unknown" (197), then every country in alphabetical order of name
// with the game server's number for it.

#include "storage/mirror.h"

#include <string>

struct Country {
    int id = 0;
    std::string name;
    std::string iso2; // flag file key; "-" for Unknown
};

extern Mirror<Country> country;

// Fills `country` from the built-in table.
void loadCountryTable();
// Parses lines "id<TAB>name<TAB>iso2"; returns the number of entries read.
int parseCountryTable(const std::string& text, Mirror<Country>& into);
