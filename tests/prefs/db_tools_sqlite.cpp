/*
 * Works on a database file through SQLite connections of its own, so a test can judge, alter or
 * block a store without going through it. The check and the script runner close theirs before
 * returning. The lock keeps its connection open in the object, since closing it would end the
 * transaction that holds the lock.
 */
#include "tests/prefs/db_tools_sqlite.h"

#include <sqlite3.h>

namespace prefs_test {

std::string integrity_check(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(s);
      result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
  }
  // Still empty when opening or preparing failed. The message is copied before the close, because
  // it belongs to the connection.
  if (result.empty()) result = db ? sqlite3_errmsg(db) : "cannot open";
  sqlite3_close_v2(db);
  return result;
}

bool run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  return ok;
}

write_lock::write_lock(const std::string& path) {
  // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    held_ = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  db_ = db;
}

void write_lock::release() {
  auto* db = static_cast<sqlite3*>(db_);
  if (held_) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  held_ = false;
  sqlite3_close_v2(db);
  // Cleared so that the destructor may call this again after an explicit release: SQLite ignores
  // closing a null handle.
  db_ = nullptr;
}

}  // namespace prefs_test
