// The scores database on an SQLite file: WAL with synchronous=NORMAL, so each committed report has
// reached the operating system before add() returns and survives the death of the process.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/score_store.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Marks a file as this game's scores database ("BDsc").
constexpr int k_application_id = 0x42447363;
// Runs at each open, so every statement tolerates what already exists. The index on board and
// value lets the least or greatest score of a board be found at one end of its range.
constexpr const char* k_schema =
    "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, board TEXT NOT NULL, value INTEGER NOT NULL, "
    "time_ms INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_board ON scores (board, value);"
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY NOT NULL, time_ms INTEGER NOT NULL) WITHOUT ROWID;";

// Owns one prepared statement. With no database, or when preparing fails, s is null: binds give
// false and step gives SQLITE_MISUSE, so callers check the result once instead of at each stage.
struct statement {
  sqlite3_stmt* s = nullptr;
  statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  ~statement() { sqlite3_finalize(s); }
  statement(const statement&) = delete;
  statement& operator=(const statement&) = delete;
  bool text(int i, const std::string& t) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so t need not outlive the call. Parameters
    // count from 1.
    return s && sqlite3_bind_text(s, i, t.c_str(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }
  bool integer(int i, std::int64_t v) { return s && sqlite3_bind_int64(s, i, v) == SQLITE_OK; }
  int step() { return s ? sqlite3_step(s) : SQLITE_MISUSE; }
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Gives -1 when the query fails, a value that passes no test in open_checked.
int pragma_int(sqlite3* db, const char* sql) {
  statement st(db, sql);
  return st.step() == SQLITE_ROW ? sqlite3_column_int(st.s, 0) : -1;
}

// Opens and checks a database; null when the file is not one of ours or is damaged.
sqlite3* open_checked(const std::string& path, bool& damaged) {
  damaged = false;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle to close. The damaged flag stays false, so the file
    // is not moved aside.
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  const bool memory = path == ":memory:";
  // Opening does not read the file's content, so one that is no database shows itself here, as a
  // -1.
  const int app_id = pragma_int(db, "PRAGMA application_id");
  const int tables = pragma_int(db, "SELECT count(*) FROM sqlite_master");
  // A brand-new file has id 0 and no tables. Id 0 with tables is some other program's database and
  // is refused.
  const bool ours = app_id == k_application_id || (app_id == 0 && tables == 0);
  // For a sound file quick_check gives the single row ok, so the comparison yields 1.
  const bool sound = ours && (memory || pragma_int(db, "SELECT quick_check = 'ok' FROM pragma_quick_check") == 1);
  if (!sound) {
    damaged = true;
    sqlite3_close_v2(db);
    return nullptr;
  }
  if (!memory && !exec(db, "PRAGMA journal_mode=WAL")) {
    damaged = true;
    sqlite3_close_v2(db);
    return nullptr;
  }
  exec(db, "PRAGMA synchronous=NORMAL");
  const std::string set_id = "PRAGMA application_id=" + std::to_string(k_application_id);
  if (!exec(db, set_id.c_str()) || !exec(db, k_schema)) {
    damaged = true;
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

// Owns the connection, which may be null: then writes log and return false, best finds nothing,
// count is 0 and unlocked is false.
class sqlite_score_store final : public score_store {
 public:
  explicit sqlite_score_store(sqlite3* db) : db_(db) {}
  ~sqlite_score_store() override { sqlite3_close_v2(db_); }

  bool add(const score_row& r) override {
    statement st(db_, "INSERT INTO scores (board, value, time_ms) VALUES (?1, ?2, ?3)");
    const bool ok =
        st.text(1, r.board) && st.integer(2, r.value) && st.integer(3, r.time_ms) && st.step() == SQLITE_DONE;
    if (!ok) log("scores", "a score report was not stored: ", db_ ? sqlite3_errmsg(db_) : "no database");
    return ok;
  }

  std::optional<std::int64_t> best(const std::string& board, bool lower) const override {
    statement st(db_, lower ? "SELECT min(value) FROM scores WHERE board = ?1"
                            : "SELECT max(value) FROM scores WHERE board = ?1");
    // min and max over no rows still return one row, holding NULL, so a row alone does not prove a
    // score.
    if (!st.text(1, board) || st.step() != SQLITE_ROW || sqlite3_column_type(st.s, 0) == SQLITE_NULL)
      return std::nullopt;
    return sqlite3_column_int64(st.s, 0);
  }

  std::int64_t count(const std::string& board) const override {
    statement st(db_, "SELECT count(*) FROM scores WHERE board = ?1");
    return st.text(1, board) && st.step() == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
  }

  bool unlock(const std::string& id, std::int64_t time_ms) override {
    statement st(db_, "INSERT OR IGNORE INTO achievements (id, time_ms) VALUES (?1, ?2)");
    // Unlocking again inserts nothing yet still ends in SQLITE_DONE: the result is true and the
    // first time stays.
    const bool ok = st.text(1, id) && st.integer(2, time_ms) && st.step() == SQLITE_DONE;
    if (!ok) log("scores", "an achievement was not stored: ", db_ ? sqlite3_errmsg(db_) : "no database");
    return ok;
  }

  bool unlocked(const std::string& id) const override {
    statement st(db_, "SELECT 1 FROM achievements WHERE id = ?1");
    return st.text(1, id) && st.step() == SQLITE_ROW;
  }

 private:
  sqlite3* db_;
};

}  // namespace

std::unique_ptr<score_store> open_score_store(const std::string& path) {
  bool damaged = false;
  sqlite3* db = open_checked(path, damaged);
  if (!db && damaged && path != ":memory:") {
    // Keep the damaged file for inspection and start afresh beside it.
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path, aside, ec);
    // These belong to the old file; left in place, SQLite could take them for the new one's log.
    for (const char* side : {"-wal", "-shm"}) fs::remove(path + side, ec);
    log("scores", "the scores file '", path, "' could not be read; kept as '", aside, "', starting afresh");
    db = open_checked(path, damaged);
  }
  if (!db) log("scores", "cannot open the scores file '", path, "': reports are dropped");
  return std::make_unique<sqlite_score_store>(db);
}

}  // namespace eng
