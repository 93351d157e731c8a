#pragma once
// The day of the year and the count of consecutive days of play.

#include <ctime>
#include <functional>
#include <string>

// The day of the year, 1 to 366, of the current local date.
int getDateString();
// The current local date as a count of days from 1 January 1970.
int getDayNumber();
// The current UTC date as YYYY-MM-DD, the way the game server names its days.
std::string utcDateText();

// Replaces the source of the current time (tests); an empty function restores the system clock.
void setDateClock(std::function<std::time_t()> now);

// Counts consecutive days of play in info[INFO_CONSECUTIVE_ENTERS], remembering the last day in
// info[INFO_LAST_ENTER_DATE], and writes the counters back when they change.
void updateLastEnters();
