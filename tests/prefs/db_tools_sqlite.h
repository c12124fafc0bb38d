#pragma once
// Direct access to store files for the tests, beside the store itself.
#include <string>

namespace prefs_test {

// Result of the full integrity check of the database file at path: "ok" or the first problem found.
std::string integrity_check(const std::string& path);
// Runs sql on the database file at path (created when absent); false when it fails.
bool run_sql(const std::string& path, const std::string& sql);

// Holds the write lock of the database at path, as a second copy of the game writing would, until
// released or destroyed.
class write_lock {
 public:
  explicit write_lock(const std::string& path);
  ~write_lock() { release(); }
  write_lock(const write_lock&) = delete;
  write_lock& operator=(const write_lock&) = delete;
  bool held() const { return held_; }
  void release();

 private:
  void* db_ = nullptr;
  bool held_ = false;
};

}  // namespace prefs_test
