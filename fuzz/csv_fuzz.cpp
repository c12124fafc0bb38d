// Any bytes as a table, read under a point format and a comma format: the reader must not crash and
// its rows and cells must keep their invariants; on short inputs the splits must match std::regex.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/CSVReader.h"
#include "src/data/csv_split.h"

namespace {

// Aborting makes the fuzzer treat a broken invariant as a crash and keep the input.
void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "csv_fuzz: invariant broken: %s\n", what);
  std::abort();
}

// Pieces between the matches of `re`, keeping an empty last piece (see tests/data/csv_split_test.cpp).
std::vector<std::string> regex_split(const std::string& s, const std::regex& re) {
  std::vector<std::string> out;
  for (std::sregex_token_iterator it(s.begin(), s.end(), re, -1), end; it != end; ++it) out.push_back(it->str());
  // The start value -1 can't equal a length, so an empty text without a match stays one empty
  // piece instead of gaining a second.
  std::ptrdiff_t last_end = -1;
  for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) last_end = it->position() + it->length();
  // The token iterator drops an empty piece after the last match. With a comma as the pattern,
  // "a,b," yields a and b, the last match ends at 4, the length, and the empty third piece is
  // added here.
  if (last_end == std::ptrdiff_t(s.size())) out.emplace_back();
  return out;
}

bool same(const std::vector<std::string_view>& a, const std::vector<std::string>& b) {
  return std::vector<std::string>(a.begin(), a.end()) == b;
}

void check_table(std::string_view text, const eng::number_format& fmt) {
  const csv_table table = CSVReader::Parse(text, fmt);
  const std::vector<std::string_view> lines = csv_split_lines(text);
  // A lone first line is only a header. Returning here also guards lines[0] and keeps size() - 1
  // below from wrapping around.
  if (lines.size() <= 1) {
    check(table.empty(), "a text of one line gives no rows");
    return;
  }
  check(table.size() == lines.size() - 1, "one row per line after the first");
  const std::vector<std::string_view> header = csv_split_cells(lines[0]);
  // A set, because repeated column names share one entry in a row: the header a,b,a allows at most
  // two entries, not three.
  const std::set<std::string_view> names(header.begin(), header.end());
  for (std::size_t r = 0; r < table.size(); ++r) {
    const csv_row& row = table[r];
    check(!row.empty(), "every line supplies at least its first cell");
    check(row.size() <= names.size(), "a row has at most one entry per column name");
    check(row.size() <= csv_split_cells(lines[r + 1]).size(), "a row has at most one entry per cell of its line");
    for (const auto& [name, cell] : row) {
      check(names.count(name) == 1, "entries are named by the header");
      const std::string& t = cell.text();
      if (cell.is_int()) {
        std::int32_t back = 0;
        // from_chars skips no spaces and accepts no plus sign, and the end pointer must reach the
        // end of the text, so trailing characters or a value beyond 32 bits fail the check.
        const auto res = std::from_chars(t.data(), t.data() + t.size(), back);
        check(res.ec == std::errc() && res.ptr == t.data() + t.size() && back == cell.int_value(),
              "an integer's text form reads back as the same integer");
        // Reading back alone would accept "007" or "-0"; comparing with to_string rejects both.
        check(t == std::to_string(cell.int_value()), "an integer's text form is canonical");
      } else if (cell.is_decimal()) {
        decimal back;
        // The text is parsed under the same format the table was read with, since the decimal
        // separator differs between the two runs.
        check(decimal::parse(t, fmt, back) && back.identical(cell.decimal_value()),
              "a decimal's text form reads back as the same decimal with the same decimals");
      } else {
        check(t.find('\\') == std::string::npos, "backslashes are removed");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_table(text, eng::invariant_number_format());
  check_table(text, eng::number_format{",", "."});

  // std::regex is slow and deeply recursive, so it only checks short inputs
  if (size <= 64) {
    // Static, so each pattern is compiled once and reused for the following inputs.
    static const std::regex line_re(std::string(CSVReader::LINE_SPLIT_RE), std::regex::ECMAScript);
    static const std::regex cell_re(std::string(CSVReader::SPLIT_RE), std::regex::ECMAScript);
    const std::string s(text);
    check(same(csv_split_lines(text), regex_split(s, line_re)), "lines split as LINE_SPLIT_RE does");
    // The cell splitter gets the whole input here, line breaks included, so it is also tested on
    // text that check_table would have cut into lines first.
    check(same(csv_split_cells(text), regex_split(s, cell_re)), "cells split as SPLIT_RE does");
  }
  return 0;
}
