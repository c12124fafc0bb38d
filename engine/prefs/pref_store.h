#pragma once
// The persistent key-value store of progress and options: text keys to 32-bit integers or texts.
// Every write is committed at once; reads never write.
#include <cstdint>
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
};

// Default file of the store: $XDG_DATA_HOME/bumpdrive/prefs.sqlite3 (else ~/.local/share/bumpdrive/).
std::string default_pref_path();
// Opens (creating) the store at path; ":memory:" gives a store that lives as long as the object.
// A file that cannot be read as a store is moved aside (renamed, kept), one log line says so, and a
// fresh store starts there. Never returns null.
std::unique_ptr<pref_store> open_pref_store(const std::string& path);

// The store the game uses (set by the app; a memory store when none was set).
pref_store& prefs();
void set_prefs(pref_store* store);

}  // namespace eng
