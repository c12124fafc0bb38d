#pragma once
// The local game-services client's own database: every score report as a committed row (board id,
// value, time) and the achievements unlocked. Values are always bound, never spliced into SQL.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct score_row {
  std::string board;  // board id
  std::int64_t value = 0;
  std::int64_t time_ms = 0;  // milliseconds since 1970
};

class score_store {
 public:
  virtual ~score_store() = default;
  // Stores one report; true once it is committed.
  virtual bool add(const score_row& r) = 0;
  // The best value on a board: the least when lower_is_better, else the greatest.
  virtual std::optional<std::int64_t> best(const std::string& board, bool lower_is_better) const = 0;
  // Number of reports on a board.
  virtual std::int64_t count(const std::string& board) const = 0;
  // Marks an achievement unlocked (the first time only); true once committed.
  virtual bool unlock(const std::string& achievement, std::int64_t time_ms) = 0;
  virtual bool unlocked(const std::string& achievement) const = 0;
};

// Opens (creating) the database at path; ":memory:" keeps it in memory. A file that cannot be read
// as this database is moved aside (renamed, kept), one log line says so, and a fresh one starts.
// Never returns null; a store that cannot be opened at all drops every write with a log line.
std::unique_ptr<score_store> open_score_store(const std::string& path);

}  // namespace eng
