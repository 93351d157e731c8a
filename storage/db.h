#pragma once
// The game database: the handle every storage operation acts on, opening it at start-up (with the
// first-run copy of the initial database and the recovery of an unusable file), closing it at exit,
// and building the initial database shipped with the game.

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

// Open from openDB to closeDB; null while no database could be opened.
extern sqlite3* db;

// Developer switch: openDB builds the initial database in the documents folder instead of opening
// the game database.
extern bool createInit;

// Opens DB_NAME in the documents folder, first copying DB_INIT from the resources when it is
// absent. A file that is not a usable game database is moved aside and replaced by a fresh copy.
// Returns whether a database is open.
bool openDB();
void closeDB();

// Told the first time the game finds it cannot store its progress (no database could be opened,
// it cannot be written, a write failed), with the reason; later failures say nothing more.
void setStoreFailureHandler(std::function<void(const std::string& reason)> handler);
void reportStoreFailure(const std::string& reason);

// Builds the initial database as DB_INIT in the documents folder, or at `file`.
bool createInitDB();
bool createInitDB(const std::filesystem::path& file);
