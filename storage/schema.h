#pragma once
// The tables of the game database, shared by the builder of the initial database and the check
// that an opened database is one the game can use.

#include <array>
#include <string_view>

struct TableSchema {
    std::string_view name;
    std::string_view columns; // as created: names with declared types
    std::string_view read;    // a query touching every column the game uses
    std::string_view rows;    // the columns of a mirrored table's rows; empty for the others
};

inline constexpr std::array<TableSchema, 6> GAME_TABLES{{
    {"SETTINGS", "ID INTEGER, Value INTEGER", "SELECT ID, Value FROM SETTINGS", "ID, Value"},
    {"SHOP", "ID INTEGER, Value INTEGER", "SELECT ID, Value FROM SHOP", "ID, Value"},
    {"INFO", "ID INTEGER, Value INTEGER", "SELECT ID, Value FROM INFO", "ID, Value"},
    {"ONLINE", "ID INTEGER, Value VARIANT", "SELECT ID, Value FROM ONLINE", "ID, Value"},
    {"ACHIEVEMENTS", "ID INTEGER, Value INTEGER, Seen INTEGER",
     "SELECT ID, Value, Seen FROM ACHIEVEMENTS", "ID, Value, Seen"},
    {"ONLINEGAME",
     "gameID INTEGER, playerID VARCHAR(20), score INTEGER, hands INTEGER, isHost INTEGER, "
     "status INTEGER",
     "SELECT gameID, playerID, score, hands, isHost, status FROM ONLINEGAME", ""},
}};
