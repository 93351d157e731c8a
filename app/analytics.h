#pragma once
// The analytics service: a local sink that appends one JSON line per event to the file that the
// setting analytics_file names in the documents folder. An empty setting means no service.

#include <string>

bool analyticsPresent();
// Starts a session under the analytics key; later events carry it.
void initAnalytics(const std::string& key);
// Appends {"time": ..., "event": name[, "key": ...]} as one line; a failure logs one console line.
void sendAnalyticsEvent(const std::string& name);
