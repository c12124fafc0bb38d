#pragma once
// Direct access to store files for the tests, beside the store itself.
#include <string>

namespace prefs_test {

// Result of the full integrity check of the database file at path: "ok" or the first problem found.
std::string integrity_check(const std::string& path);
// Runs sql on the database file at path (created when absent); false when it fails.
bool run_sql(const std::string& path, const std::string& sql);

}  // namespace prefs_test
