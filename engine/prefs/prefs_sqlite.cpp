// The preference store on an SQLite file: one table of key, kind and value, one committed write per set.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL. A commit then reaches the operating system
// (write() of the WAL frames) before sqlite3_step returns, so it survives the death of the process at any
// moment; only a power loss may drop the last commits, and even then the file stays consistent.
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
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

// A write kept until it is committed: a value of one kind, or the removal of the key.
struct pending_value {
  bool removed = false;
  int kind = k_kind_int;
  std::int32_t i = 0;
  std::string t;
};

// Seconds between retries of pending writes, and the longest wait for a lock when the store closes.
constexpr double k_retry_seconds = 0.25;
constexpr double k_close_wait_seconds = 2;
// Seconds between the log lines of a long wait.
constexpr double k_wait_log_seconds = 2;

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Every write goes to `pending_` first and is committed at once when it can be. While another process
// holds the file's lock (or the file may not be written), the writes stay there: reads see them, each
// later operation retries them (a few times a second), and the store never drops one while it lives.
class sqlite_pref_store final : public pref_store {
 public:
  sqlite_pref_store(connection c, std::string where, bool read_only)
      : c_(std::move(c)), where_(std::move(where)), read_only_(read_only) {
    if (read_only_) reason_ = "the file is read-only";
  }
  ~sqlite_pref_store() override {
    if (!has_pending()) return;
    if (lock_wait_)
      flush(k_close_wait_seconds, {});
    else if (!read_only_)
      commit_pending(0);
    if (has_pending())
      log("prefs", "closing ", where_, " with ", pending_writes(), " write(s) not saved (", reason_, ")");
  }

  std::int32_t get_int(std::string_view key, std::int32_t def) const override {
    retry_due();
    if (const pending_value* p = pending(key)) return p->removed || p->kind != k_kind_int ? def : p->i;
    if (cleared_ || !c_.select) return def;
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

  void set_int(std::string_view key, std::int32_t v) override { put(key, {false, k_kind_int, v, {}}); }

  std::string get_text(std::string_view key, std::string_view def) const override {
    retry_due();
    if (const pending_value* p = pending(key))
      return p->removed || p->kind != k_kind_text ? std::string(def) : p->t;
    if (cleared_ || !c_.select) return std::string(def);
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
    put(key, {false, k_kind_text, 0, std::string(v)});
  }

  bool has(std::string_view key) const override {
    retry_due();
    if (const pending_value* p = pending(key)) return !p->removed;
    if (cleared_ || !c_.select) return false;
    statement_use use(c_.select);
    if (!use.bind_key(key)) return read_failed(key, false);
    const int rc = use.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return read_failed(key, false);
    return rc == SQLITE_ROW;
  }

  void delete_all() override {
    pending_.clear();
    cleared_ = true;
    write_now("(every key)");
  }

  void remove(std::string_view key) override { put(key, {true, k_kind_int, 0, {}}); }

  std::size_t pending_writes() const override { return pending_.size() + (cleared_ ? 1 : 0); }

  bool flush(double max_seconds, const std::function<bool()>& stop) override {
    if (!has_pending()) return true;
    if (read_only_ || !c_.upsert) return false;
    const double start = now_seconds();
    double next_log = start + k_wait_log_seconds;
    while (!commit_pending(int(k_retry_seconds * 1000))) {
      const double now = now_seconds();
      if (!lock_wait_ || now - start >= max_seconds || (stop && stop())) return false;
      if (now >= next_log) {
        log("prefs", "still waiting for ", where_, " (", reason_, "): ", pending_writes(), " write(s) kept, ",
            int(now - start), " s");
        next_log = now + k_wait_log_seconds;
      }
    }
    return true;
  }

  std::string pending_reason() const override { return has_pending() ? reason_ : std::string(); }

 private:
  bool has_pending() const { return cleared_ || !pending_.empty(); }

  const pending_value* pending(std::string_view key) const {
    auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
  }

  void put(std::string_view key, pending_value v) {
    auto it = pending_.find(key);
    if (it == pending_.end())
      pending_.emplace(std::string(key), std::move(v));
    else
      it->second = std::move(v);
    write_now(key);
  }

  // Commits what is pending: waiting for a lock only when nothing was waiting before (a backlog is
  // tried without waiting, so that a held lock does not stall every frame that writes).
  void write_now(std::string_view key) {
    if (read_only_) return;
    const bool backlog = waiting_;
    if (!commit_pending(backlog ? 0 : k_busy_timeout_ms) && !backlog) {
      if (read_only_)
        return log("prefs", where_, " is read-only: stored progress is used, but progress of this run cannot be saved");
      log("prefs", "could not write ", printable(key), " to ", where_, ": ", reason_,
          lock_wait_ ? "; kept and retried until the lock is free" : "; kept and retried");
    }
  }

  void retry_due() const {
    if (waiting_ && !read_only_ && now_seconds() - last_try_ >= k_retry_seconds) commit_pending(0);
  }

  // One transaction with every pending write; true when they are all committed.
  bool commit_pending(int busy_ms) const {
    if (!has_pending()) return true;
    last_try_ = now_seconds();
    if (!c_.upsert) {
      reason_ = "no store";
      waiting_ = true;
      return false;
    }
    sqlite3_busy_timeout(c_.db, busy_ms);
    // A lone write is its own transaction; several are committed together.
    const bool single = !cleared_ && pending_.size() == 1;
    int rc = single ? SQLITE_OK : sqlite3_exec(c_.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && cleared_) rc = run(c_.erase_all, {}, nullptr);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it)
      rc = run(it->second.removed ? c_.erase : c_.upsert, it->first, &it->second);
    if (!single && rc == SQLITE_OK) rc = sqlite3_exec(c_.db, "COMMIT", nullptr, nullptr, nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok) {
      reason_ = sqlite3_errmsg(c_.db);
      const int primary = rc & 0xff;
      lock_wait_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
      // SQLite may open a file for writing and only find at the first write that it cannot.
      if (primary == SQLITE_READONLY) {
        read_only_ = true;
        reason_ = "the file is read-only";
      }
      if (!single) sqlite3_exec(c_.db, "ROLLBACK", nullptr, nullptr, nullptr);
      // Not a lock (a full disk, say): one write that cannot go must not hold back those that can.
      if (!single && !lock_wait_) ok = commit_one_by_one();
    }
    sqlite3_busy_timeout(c_.db, k_busy_timeout_ms);
    if (!ok) {
      waiting_ = true;
      return false;
    }
    if (waiting_) log("prefs", "wrote the waiting writes to ", where_);
    pending_.clear();
    cleared_ = false;
    waiting_ = lock_wait_ = false;
    reason_.clear();
    return true;
  }

  // Commits each pending write on its own, keeping those that fail; true when none is left.
  bool commit_one_by_one() const {
    if (cleared_) {
      if (run(c_.erase_all, {}, nullptr) != SQLITE_OK) return false;
      cleared_ = false;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (run(it->second.removed ? c_.erase : c_.upsert, it->first, &it->second) == SQLITE_OK)
        it = pending_.erase(it);
      else
        ++it;
    }
    return pending_.empty();
  }

  // Steps one write statement; SQLITE_OK when it is done.
  int run(sqlite3_stmt* s, std::string_view key, const pending_value* v) const {
    statement_use use(s);
    bool bound = true;
    if (v) {
      bound = use.bind_key(key);
      if (!v->removed) {
        bound = bound && use.bind_int(2, v->kind);
        bound = bound && (v->kind == k_kind_int ? use.bind_int(3, v->i) : use.bind_text(4, v->t));
      }
    }
    if (!bound) return SQLITE_MISUSE;
    const int rc = use.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  template <class T>
  T read_failed(std::string_view key, T def) const {
    log("prefs", "could not read ", printable(key), " from ", where_, ": ", sqlite3_errmsg(c_.db));
    return def;
  }

  // Statements are stepped from const reads: the handle is shared state, not the store's value.
  mutable connection c_;
  std::string where_;  // the file, for log lines
  mutable bool read_only_ = false;
  // Writes not committed yet, and whether every key was deleted before them.
  mutable std::map<std::string, pending_value, std::less<>> pending_;
  mutable bool cleared_ = false;
  mutable bool waiting_ = false;    // a commit failed: retry on later operations
  mutable bool lock_wait_ = false;  // ... because another connection holds the lock
  mutable double last_try_ = 0;     // steady seconds of the last commit attempt
  mutable std::string reason_;      // why the last commit failed
};

enum class open_outcome {
  ready,        // the store is open
  bad_content,  // the file is there but damaged: move it aside
  foreign,      // a readable database that is not a store of this layout: leave it alone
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

// How a file is opened: for reading and writing, or only read (through SQLite's read-only mode, or as
// an immutable file when not even the lock files beside it can be made).
enum class open_mode { read_write, read_only, immutable };

// path as a URI file name: every byte outside the unreserved set and '/' percent-encoded.
std::string uri_of(const std::string& path, open_mode mode) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char ch : path) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += char(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out + (mode == open_mode::immutable ? "?immutable=1" : "?mode=ro");
}

// The first line of a result that may hold several (the integrity check's), cut to a log line.
std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.rfind("*** in database", 0) == 0 && text.find('\n') != std::string::npos) {
    const std::string rest = text.substr(text.find('\n') + 1);
    line = rest.substr(0, rest.find('\n'));
  }
  return printable(line);
}

// Opens path, checks it is a store of ours (or an empty database, which becomes one) and prepares the
// statements. Nothing is written to a file that turns out not to be ours.
open_attempt open_connection(const std::string& path, open_mode mode = open_mode::read_write) {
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
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (mode != open_mode::read_write) {
    name = uri_of(fs::absolute(path, ec).string(), mode);
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  }
  int rc = sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr);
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
    // The check reports up to a hundred problems, some over several lines: the log keeps the first.
    a.reason = "damaged: " + (check.values.empty() || check.values[0].empty() ? "" : first_line(check.values[0][0]));
    if (check.values.size() > 1) a.reason += " (and " + std::to_string(check.values.size() - 1) + " more problems)";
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
    // A readable database of another program, or of a later version of this game: never ours to change.
    a.outcome = open_outcome::foreign;
    a.reason = app_id == k_application_id ? "a store layout of another version" : "another program's database";
    return a;
  }
  const bool read_only = mode != open_mode::read_write;
  if (read_only && empty) {
    a.reason = "an empty database that may not be written";
    return a;
  }

  if (!read_only) {
    // WAL must be chosen outside a transaction; an in-memory database answers "memory".
    rows journal = query(c.db, "PRAGMA journal_mode=WAL");
    if (journal.rc != SQLITE_OK) return failed(journal.rc, c.db);
    const bool wal = !journal.values.empty() && !journal.values[0].empty() && journal.values[0][0] == "wal";
    // WAL with NORMAL keeps every commit through a crash of the process (see the top of this file); where WAL
    // is refused (a file system without shared memory) the rollback journal gets the stricter FULL.
    rc = sqlite3_exec(c.db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return failed(rc, c.db);
  }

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
  return std::make_unique<sqlite_pref_store>(std::move(a.conn), "memory", false);
}

// A store that opened; read-only ones (SQLite also opens a file it may not write that way) say once that
// this run's progress cannot be saved.
std::unique_ptr<pref_store> opened(open_attempt& a, const std::string& path, pref_open_state* state) {
  const bool read_only = sqlite3_db_readonly(a.conn.db, "main") == 1;
  if (read_only) log("prefs", path, " is read-only: stored progress is used, but progress of this run cannot be saved");
  if (state) *state = read_only ? pref_open_state::read_only : pref_open_state::ready;
  return std::make_unique<sqlite_pref_store>(std::move(a.conn), path, read_only);
}

}  // namespace

std::unique_ptr<pref_store> open_pref_store(const std::string& path, pref_open_state* state) {
  pref_open_state ignored;
  if (!state) state = &ignored;
  *state = pref_open_state::memory;
  if (path == ":memory:") {
    *state = pref_open_state::ready;
    return memory_store();
  }
  if (path.empty()) {
    log("prefs", "no store file given; using a memory store");
    return memory_store();
  }
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec && !fs::is_directory(folder)) {
    log("prefs", "cannot create the folder of ", path, " (", ec.message(), "); using a memory store");
    return memory_store();
  }
  open_attempt a = open_connection(path);
  if (a.outcome == open_outcome::ready) return opened(a, path, state);
  if (a.outcome == open_outcome::unavailable && exists(path) && !fs::is_directory(path, ec)) {
    // A store in a folder that may not be written (no lock files beside it): read it as it is.
    for (open_mode mode : {open_mode::read_only, open_mode::immutable}) {
      open_attempt ro = open_connection(path, mode);
      if (ro.outcome == open_outcome::ready) return opened(ro, path, state);
      if (ro.outcome != open_outcome::unavailable) {
        a = std::move(ro);
        break;
      }
    }
  }
  if (a.outcome == open_outcome::unavailable) {
    log("prefs", "cannot open ", path, " (", a.reason, "); using a memory store");
    return memory_store();
  }
  if (a.outcome == open_outcome::foreign) {
    log("prefs", path, " is not a preference store of this game (", a.reason, "); left untouched, using a memory store");
    *state = pref_open_state::refused;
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
  auto store = opened(fresh, path, state);
  *state = pref_open_state::replaced;
  return store;
}

}  // namespace eng
