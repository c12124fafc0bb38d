#pragma once
// The reader of the game's comma-separated data tables ("value", "stage", "localStr", "skin").
// Stateless: each call reads one text into a new table and keeps nothing.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device_locale.h"
#include "src/data/csv_cell.h"

// One row: column name -> cell, with entries only for the columns its line supplied; a later column
// of the same name replaces an earlier one.
using csv_row = std::map<std::string, csv_cell, std::less<>>;
// The rows in the order of their lines; consumers address rows by position from 0.
using csv_table = std::vector<csv_row>;

class CSVReader {
 public:
  // The patterns that define the splits (ECMAScript syntax); the reader scans for exactly these
  // splits without a regular-expression engine (src/data/csv_split.h).
  static constexpr std::string_view LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
  static constexpr std::string_view SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
  // Removed from both ends of every data cell, as many as there are.
  static constexpr char TRIM_CHARS = '"';

  // The table at assets/tables/<name>.csv ("value" reads tables/value.csv), UTF-8 with an optional
  // byte-order mark, typed in the device number format. A table that does not exist or cannot be
  // read gives an empty table and one log line.
  static csv_table Read(std::string_view name);

  // The table in `text`: lines split at CR LF, LF CR, CR or LF; line 0 gives the column names as
  // written; every further line (an empty one too) gives one row. A text of at most one line gives
  // no rows. Cells lose their surrounding quotes and every backslash, then are typed in `fmt`.
  static csv_table Parse(std::string_view text, const eng::number_format& fmt);
};
