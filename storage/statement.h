#pragma once
// A prepared SQLite statement that finalizes itself. Values always travel as bound parameters.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

class Statement {
  public:
    Statement(sqlite3* handle, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when the text could not be prepared (no database, missing table, not a database).
    explicit operator bool() const { return stmt_ != nullptr; }
    // The SQLite result code of the last prepare or step.
    int result() const { return result_; }

    // Parameters count from 1.
    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);
    void bindNull(int index);

    // Advances to the next row; false at the end or on an error.
    bool nextRow();
    // Runs a statement that returns no rows, then makes it ready to run again.
    bool run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int result_ = SQLITE_OK;
};

// Runs statements without parameters; true when all succeeded.
bool execute(sqlite3* handle, const char* sql);
