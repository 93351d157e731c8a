#include "storage/statement.h"

Statement::Statement(sqlite3* handle, std::string_view sql) {
    if (!handle) {
        result_ = SQLITE_MISUSE;
        return;
    }
    result_ = sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (result_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may die before the step.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}

bool Statement::nextRow() {
    if (!stmt_) return false;
    result_ = sqlite3_step(stmt_);
    return result_ == SQLITE_ROW;
}

bool Statement::run() {
    if (!stmt_) return false;
    result_ = sqlite3_step(stmt_);
    // Reset keeps the bound values; `result_` still holds the step's code.
    sqlite3_reset(stmt_);
    return result_ == SQLITE_DONE;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
    const unsigned char* value = sqlite3_column_text(stmt_, column);
    // A NULL column gives a null pointer, which std::string cannot take.
    return value ? reinterpret_cast<const char*>(value) : "";
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool execute(sqlite3* handle, const char* sql) {
    return handle && sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
