#include "src/data/csv_split.h"

#include <algorithm>

std::vector<std::string_view> csv_split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // The two-character breaks come first among the alternatives, so CR LF and LF CR are taken whole
    const char pair = c == '\r' ? '\n' : '\r';
    i += (i + 1 < text.size() && text[i + 1] == pair) ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> csv_split_cells(std::string_view line) {
  std::vector<std::string_view> cells;
  // Quotes after the current position; parity is all that matters
  std::size_t quotes_after = std::size_t(std::count(line.begin(), line.end(), '"'));
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      --quotes_after;
    } else if (c == ',' && quotes_after % 2 == 0) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  cells.push_back(line.substr(start));
  return cells;
}
