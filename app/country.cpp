/*
 * Fills a table of countries from tab-separated text, numbering the accepted lines from 1 in the
 * order they come.
 */
#include "app/country.h"

#include <sstream>

Mirror<Country> country;

namespace {
// Generated at build time from resources/countries.tsv.
const char* const builtInCountries =
#include "countries.inc"
    ;
} // namespace

int parseCountryTable(const std::string& text, Mirror<Country>& into) {
    into.clear();
    std::istringstream lines(text);
    std::string line;
    int k = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        auto tab1 = line.find('\t');
        auto tab2 = line.find('\t', tab1 == std::string::npos ? tab1 : tab1 + 1);
        // A line with fewer than two tabs is skipped without using up a number, so entries stay
        // consecutive and the returned k is also the last index.
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        Country& entry = into[++k];
        entry.id = std::stoi(line.substr(0, tab1));
        entry.name = line.substr(tab1 + 1, tab2 - tab1 - 1);
        entry.iso2 = line.substr(tab2 + 1);
    }
    return k;
}

void loadCountryTable() {
    parseCountryTable(builtInCountries, country);
}
