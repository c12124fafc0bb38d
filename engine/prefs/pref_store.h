#pragma once
// The persistent key-value store of progress and options: text keys to 32-bit integers or texts.
// Every write is committed at once; reads never write.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class pref_store {
 public:
  virtual ~pref_store() = default;
  virtual std::int32_t get_int(std::string_view key, std::int32_t def) const = 0;
  virtual void set_int(std::string_view key, std::int32_t v) = 0;
  virtual std::string get_text(std::string_view key, std::string_view def) const = 0;
  virtual void set_text(std::string_view key, std::string_view v) = 0;
  virtual bool has(std::string_view key) const = 0;
  // Removes every key.
  virtual void delete_all() = 0;
  // Removes one key (used by tools and tests; the game itself only deletes all).
  virtual void remove(std::string_view key) = 0;

  // Writes the store could not commit yet (another process holds the file's lock, or the file is
  // read-only). They are kept, read back, and retried; none is ever dropped while the store lives.
  virtual std::size_t pending_writes() const { return 0; }
  // Retries the pending writes until they are committed, at most `max_seconds` (logging while it
  // waits) or until `stop` says true; true when nothing is pending any more.
  virtual bool flush(double max_seconds, const std::function<bool()>& stop = {}) {
    (void)max_seconds, (void)stop;
    return true;
  }
  // Why the pending writes are not committed ("" when none are).
  virtual std::string pending_reason() const { return {}; }
};

// How the store file was found when it was opened.
enum class pref_open_state {
  ready,      // a store of ours (or a new one), read and written
  read_only,  // a store of ours that may only be read: progress shows, changes stay in memory
  refused,    // another program's database, or a later layout of ours: left untouched, a memory store instead
  replaced,   // damaged: moved aside, a fresh store started in its place
  memory,     // no usable place: a memory store
};

// Default file of the store: $XDG_DATA_HOME/bumpdrive/prefs.sqlite3 (else ~/.local/share/bumpdrive/).
std::string default_pref_path();
// Opens (creating) the store at path; ":memory:" gives a store that lives as long as the object.
// A damaged file is moved aside (renamed, kept), one log line says so, and a fresh store starts
// there; a readable database that is not a store of ours is left untouched (one log line) and a
// memory store stands in. Never returns null; `state` (when given) says which of these happened.
std::unique_ptr<pref_store> open_pref_store(const std::string& path, pref_open_state* state = nullptr);

// The store the game uses (set by the app; a memory store when none was set).
pref_store& prefs();
void set_prefs(pref_store* store);

}  // namespace eng
