// The preference store on an SQLite file: one table of key, kind and value, one committed write per set.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL. A commit then reaches the operating system
// (write() of the WAL frames) before sqlite3_step returns, so it survives the death of the process at any
// moment; only a power loss may drop the last commits, and even then the file stays consistent.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Marks a file as a preference store of this game ("BDpf"), so that a foreign database is never taken for one.
constexpr int k_application_id = 0x42447066;
constexpr int k_schema_version = 1;
// Compared verbatim with the text SQLite keeps in sqlite_master.
constexpr const char* k_table_sql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
    "text_value TEXT) WITHOUT ROWID";

// Values of the kind column.
constexpr int k_kind_int = 0;
constexpr int k_kind_text = 1;

// Bytes of the smallest page SQLite writes.
constexpr std::uintmax_t k_min_page_size = 512;

// Milliseconds a statement waits for a lock held by another process (a second copy of the game).
constexpr int k_busy_timeout_ms = 2000;

// A key as it may appear inside one log line: control bytes become '?', long keys are cut.
std::string printable(std::string_view key) {
  constexpr std::size_t k_max = 80;
  std::string out;
  for (char c : key.substr(0, k_max)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (key.size() > k_max) out += "...";
  return out;
}

// Owns a database handle and its cached statements.
struct connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;     // kind, int_value, text_value of key ?1
  sqlite3_stmt* upsert = nullptr;     // key ?1 := kind ?2, int ?3, text ?4
  sqlite3_stmt* erase = nullptr;      // removes key ?1
  sqlite3_stmt* erase_all = nullptr;  // removes every key

  connection() = default;
  connection(const connection&) = delete;
  connection& operator=(const connection&) = delete;
  connection(connection&& o) noexcept { *this = std::move(o); }
  connection& operator=(connection&& o) noexcept {
    if (this != &o) {
      close();
      db = std::exchange(o.db, nullptr);
      select = std::exchange(o.select, nullptr);
      upsert = std::exchange(o.upsert, nullptr);
      erase = std::exchange(o.erase, nullptr);
      erase_all = std::exchange(o.erase_all, nullptr);
    }
    return *this;
  }
  ~connection() { close(); }

  void close() {
    for (sqlite3_stmt** s : {&select, &upsert, &erase, &erase_all}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    // The last connection to close checkpoints the WAL into the main file.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
};

// Resets a cached statement on every way out, so that no read keeps a transaction open and no binding
// outlives the text it points into.
class statement_use {
 public:
  explicit statement_use(sqlite3_stmt* s) : s_(s) {}
  statement_use(const statement_use&) = delete;
  statement_use& operator=(const statement_use&) = delete;
  ~statement_use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

  // Binds the key as parameter 1; the text must live until this object dies.
  bool bind_key(std::string_view key) { return bind_text(1, key); }
  bool bind_text(int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL.
    const char* p = text.data() ? text.data() : "";
    return sqlite3_bind_text64(s_, index, p, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
  }
  bool bind_int(int index, std::int64_t v) { return sqlite3_bind_int64(s_, index, v) == SQLITE_OK; }
  int step() { return sqlite3_step(s_); }

 private:
  sqlite3_stmt* s_;
};

class sqlite_pref_store final : public pref_store {
 public:
  sqlite_pref_store(connection c, std::string where) : c_(std::move(c)), where_(std::move(where)) {}

  std::int32_t get_int(std::string_view key, std::int32_t def) const override {
    if (!c_.select) return def;
    statement_use use(c_.select);
    if (!use.bind_key(key)) return read_failed(key, def);
    const int rc = use.step();
    if (rc == SQLITE_DONE) return def;
    if (rc != SQLITE_ROW) return read_failed(key, def);
    if (sqlite3_column_int(c_.select, 0) != k_kind_int || sqlite3_column_type(c_.select, 1) != SQLITE_INTEGER) {
      return def;
    }
    const std::int64_t v = sqlite3_column_int64(c_.select, 1);
    // Only an edited file can hold more than 32 bits here.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return def;
    return static_cast<std::int32_t>(v);
  }

  void set_int(std::string_view key, std::int32_t v) override {
    if (!c_.upsert) return write_failed(key, "no store");
    statement_use use(c_.upsert);
    const bool bound = use.bind_key(key) && use.bind_int(2, k_kind_int) && use.bind_int(3, v);
    if (!bound || use.step() != SQLITE_DONE) write_failed(key, sqlite3_errmsg(c_.db));
  }

  std::string get_text(std::string_view key, std::string_view def) const override {
    if (!c_.select) return std::string(def);
    statement_use use(c_.select);
    if (!use.bind_key(key)) return read_failed(key, std::string(def));
    const int rc = use.step();
    if (rc == SQLITE_DONE) return std::string(def);
    if (rc != SQLITE_ROW) return read_failed(key, std::string(def));
    if (sqlite3_column_int(c_.select, 0) != k_kind_text || sqlite3_column_type(c_.select, 2) != SQLITE_TEXT) {
      return std::string(def);
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(c_.select, 2));
    const int n = sqlite3_column_bytes(c_.select, 2);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
  }

  void set_text(std::string_view key, std::string_view v) override {
    if (!c_.upsert) return write_failed(key, "no store");
    statement_use use(c_.upsert);
    const bool bound = use.bind_key(key) && use.bind_int(2, k_kind_text) && use.bind_text(4, v);
    if (!bound || use.step() != SQLITE_DONE) write_failed(key, sqlite3_errmsg(c_.db));
  }

  bool has(std::string_view key) const override {
    if (!c_.select) return false;
    statement_use use(c_.select);
    if (!use.bind_key(key)) return read_failed(key, false);
    const int rc = use.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return read_failed(key, false);
    return rc == SQLITE_ROW;
  }

  void delete_all() override {
    if (!c_.erase_all) return write_failed("(every key)", "no store");
    statement_use use(c_.erase_all);
    if (use.step() != SQLITE_DONE) write_failed("(every key)", sqlite3_errmsg(c_.db));
  }

  void remove(std::string_view key) override {
    if (!c_.erase) return write_failed(key, "no store");
    statement_use use(c_.erase);
    if (!use.bind_key(key) || use.step() != SQLITE_DONE) write_failed(key, sqlite3_errmsg(c_.db));
  }

 private:
  template <class T>
  T read_failed(std::string_view key, T def) const {
    log("prefs", "could not read ", printable(key), " from ", where_, ": ", sqlite3_errmsg(c_.db));
    return def;
  }
  void write_failed(std::string_view key, const char* why) const {
    log("prefs", "could not write ", printable(key), " to ", where_, ": ", why);
  }

  // Statements are stepped from const reads: the handle is shared state, not the store's value.
  mutable connection c_;
  std::string where_;  // the file, for log lines
};

enum class open_outcome {
  ready,        // the store is open
  bad_content,  // the file is there but is no readable store of ours: move it aside
  unavailable,  // the file cannot be opened at all (folder, permissions, locks): leave it alone
};

struct open_attempt {
  open_outcome outcome = open_outcome::unavailable;
  std::string reason;
  connection conn;
};

bool is_content_error(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

open_attempt failed(int rc, sqlite3* db) {
  open_attempt a;
  a.outcome = is_content_error(rc) ? open_outcome::bad_content : open_outcome::unavailable;
  a.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return a;
}

// Rows of a query with fixed text (never built from input), as texts; rc is the final result code.
struct rows {
  int rc = SQLITE_OK;
  std::vector<std::vector<std::string>> values;
};

rows query(sqlite3* db, const char* sql) {
  rows r;
  sqlite3_stmt* s = nullptr;
  r.rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (r.rc != SQLITE_OK) return r;
  while ((r.rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::vector<std::string>& row = r.values.emplace_back();
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      row.emplace_back(p ? p : "");
    }
  }
  if (r.rc == SQLITE_DONE) r.rc = SQLITE_OK;
  sqlite3_finalize(s);
  return r;
}

// One integer from a PRAGMA; rc is its result code.
long long pragma_int(sqlite3* db, const char* sql, int& rc) {
  rows r = query(db, sql);
  rc = r.rc;
  if (r.rc != SQLITE_OK || r.values.empty() || r.values[0].empty()) return -1;
  return std::strtoll(r.values[0][0].c_str(), nullptr, 10);
}

// Opens path, checks it is a store of ours (or an empty database, which becomes one) and prepares the
// statements. Nothing is written to a file that turns out not to be ours.
open_attempt open_connection(const std::string& path) {
  open_attempt a;
  connection& c = a.conn;
  // SQLite takes a file of one byte for an empty database (and then drops the WAL beside it); no file shorter
  // than the smallest page is a database.
  std::error_code ec;
  const auto size = path == ":memory:" ? 0 : fs::file_size(path, ec);
  if (!ec && size > 0 && size < k_min_page_size) {
    a.outcome = open_outcome::bad_content;
    a.reason = "file is too short to be a database";
    return a;
  }
  // This SQLite takes names that begin with "file:" as URIs; a plain relative path must stay a path.
  std::string name = path;
  if (path != ":memory:" && path.rfind("file:", 0) == 0) name = "./" + path;
  int rc = sqlite3_open_v2(name.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failed(rc, c.db);
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, k_busy_timeout_ms);
  // A store file is outside input: no schema it carries may run functions or write the schema itself.
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Until the file is known to be ours, closing must not fold a WAL beside it into it (nor delete that WAL):
  // a bad file is moved aside exactly as it was found.
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  rows check = query(c.db, "PRAGMA quick_check");
  if (check.rc != SQLITE_OK) return failed(check.rc, c.db);
  if (check.values.empty() || check.values[0].empty() || check.values[0][0] != "ok") {
    a.outcome = open_outcome::bad_content;
    a.reason = "damaged: " + (check.values.empty() || check.values[0].empty() ? "" : check.values[0][0]);
    return a;
  }

  const long long app_id = pragma_int(c.db, "PRAGMA application_id", rc);
  if (rc != SQLITE_OK) return failed(rc, c.db);
  const long long version = pragma_int(c.db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) return failed(rc, c.db);
  rows schema = query(c.db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
  if (schema.rc != SQLITE_OK) return failed(schema.rc, c.db);

  const bool empty = schema.values.empty() && (app_id == 0 || app_id == k_application_id);
  const bool ours = app_id == k_application_id && version == k_schema_version && schema.values.size() == 1 &&
                    schema.values[0] == std::vector<std::string>{"table", "prefs", "prefs", k_table_sql};
  if (!empty && !ours) {
    a.outcome = open_outcome::bad_content;
    a.reason = app_id == k_application_id ? "unknown store layout" : "not a preference store";
    return a;
  }

  // WAL must be chosen outside a transaction; an in-memory database answers "memory".
  rows mode = query(c.db, "PRAGMA journal_mode=WAL");
  if (mode.rc != SQLITE_OK) return failed(mode.rc, c.db);
  const bool wal = !mode.values.empty() && !mode.values[0].empty() && mode.values[0][0] == "wal";
  // WAL with NORMAL keeps every commit through a crash of the process (see the top of this file); where WAL is
  // refused (a file system without shared memory) the rollback journal gets the stricter FULL.
  rc = sqlite3_exec(c.db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc, c.db);

  if (empty) {
    const std::string create = std::string("BEGIN IMMEDIATE; ") + k_table_sql + "; PRAGMA application_id=" +
                               std::to_string(k_application_id) + "; PRAGMA user_version=" +
                               std::to_string(k_schema_version) + "; COMMIT;";
    rc = sqlite3_exec(c.db, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      open_attempt f = failed(rc, c.db);
      sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
      return f;
    }
  }

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&c.select, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
      {&c.upsert, "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
      {&c.erase, "DELETE FROM prefs WHERE key = ?1"},
      {&c.erase_all, "DELETE FROM prefs"},
  };
  for (const auto& [stmt, sql] : statements) {
    rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc, c.db);
  }
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // SQLite quietly opens a file it may not write read-only: the values still show, the changes are lost.
  if (sqlite3_db_readonly(c.db, "main") == 1) log("prefs", path, " is read-only: changes of this run will not be kept");
  a.outcome = open_outcome::ready;
  return a;
}

std::string utc_stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Files SQLite keeps beside a database.
constexpr const char* k_sidecars[] = {"-wal", "-shm", "-journal"};

// Renames path and its side files to "<path>.corrupt-<UTC time>" (plus "-2", "-3"... when taken), keeping
// the set openable together. Returns the new name, or an empty text with why set when the file stays.
std::string move_aside(const std::string& path, std::string& why) {
  const std::string base = path + ".corrupt-" + utc_stamp();
  std::string target = base;
  for (int n = 2; exists(target) || exists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  // A side file that cannot follow is harmless: SQLite drops a WAL or journal beside the empty file it creates.
  for (const char* suffix : k_sidecars) {
    if (exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

std::unique_ptr<pref_store> memory_store() {
  open_attempt a = open_connection(":memory:");
  // Only a failed allocation gets here; a store without a connection then holds nothing and logs each write.
  if (a.outcome != open_outcome::ready) log("prefs", "could not open a memory store: ", a.reason);
  return std::make_unique<sqlite_pref_store>(std::move(a.conn), "memory");
}

}  // namespace

std::unique_ptr<pref_store> open_pref_store(const std::string& path) {
  if (path == ":memory:") return memory_store();
  if (path.empty()) {
    log("prefs", "no store file given; using a memory store");
    return memory_store();
  }
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    log("prefs", "cannot create the folder of ", path, " (", ec.message(), "); using a memory store");
    return memory_store();
  }
  open_attempt a = open_connection(path);
  if (a.outcome == open_outcome::ready) return std::make_unique<sqlite_pref_store>(std::move(a.conn), path);
  if (a.outcome == open_outcome::unavailable) {
    log("prefs", "cannot open ", path, " (", a.reason, "); using a memory store");
    return memory_store();
  }

  const std::string reason = a.reason;
  a.conn.close();
  std::string why;
  const std::string moved = move_aside(path, why);
  if (moved.empty()) {
    log("prefs", path, " is not a readable store (", reason, ") and cannot be moved aside (", why,
        "); using a memory store");
    return memory_store();
  }
  open_attempt fresh = open_connection(path);
  if (fresh.outcome != open_outcome::ready) {
    log("prefs", path, " is not a readable store (", reason, "); moved it to ", moved,
        " but cannot start a fresh one (", fresh.reason, "); using a memory store");
    return memory_store();
  }
  log("prefs", path, " is not a readable store (", reason, "); moved it to ", moved, " and started a fresh one");
  return std::make_unique<sqlite_pref_store>(std::move(fresh.conn), path);
}

}  // namespace eng
