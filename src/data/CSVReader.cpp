#include "src/data/CSVReader.h"

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "src/data/csv_split.h"

namespace {

// A data cell as the consumers see it before typing: every quote at either end trimmed, then every
// backslash removed. The quotes go first, so a backslash keeps no quote at an end ("a\" becomes a).
std::string clean_cell(std::string_view piece) {
  const std::size_t b = piece.find_first_not_of(CSVReader::TRIM_CHARS);
  if (b == std::string_view::npos) return {};
  const std::size_t e = piece.find_last_not_of(CSVReader::TRIM_CHARS);
  piece = piece.substr(b, e + 1 - b);
  std::string s;
  s.reserve(piece.size());
  for (char c : piece)
    if (c != '\\') s += c;
  return s;
}

}  // namespace

csv_table CSVReader::Parse(std::string_view text, const eng::number_format& fmt) {
  csv_table table;
  const std::vector<std::string_view> lines = csv_split_lines(text);
  if (lines.size() <= 1) return table;
  const std::vector<std::string_view> names = csv_split_cells(lines[0]);
  table.reserve(lines.size() - 1);
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string_view> pieces = csv_split_cells(lines[l]);
    csv_row row;
    for (std::size_t j = 0; j < names.size() && j < pieces.size(); ++j) {
      csv_cell cell = csv_cell::typed(clean_cell(pieces[j]), fmt);
      auto it = row.find(names[j]);
      if (it != row.end()) it->second = std::move(cell);
      else row.emplace(std::string(names[j]), std::move(cell));
    }
    table.push_back(std::move(row));
  }
  return table;
}

csv_table CSVReader::Read(std::string_view name) {
  const std::string path = "tables/" + std::string(name) + ".csv";
  if (!eng::asset_exists(path)) {
    eng::log("csv", "no table '", name, "' (", path, "); using an empty table");
    return {};
  }
  // read_text_asset logs its own line when the file cannot be read
  std::optional<std::string> text = eng::read_text_asset(path);
  if (!text) return {};
  std::string_view t = *text;
  if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  return Parse(t, eng::device_number_format());
}
