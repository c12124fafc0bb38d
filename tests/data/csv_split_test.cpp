// The scanners against std::regex with the reader's own two patterns, on every short text over a
// small alphabet and on many random longer ones.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "src/data/CSVReader.h"
#include "src/data/csv_split.h"

namespace {

using pieces = std::vector<std::string>;

// The text between consecutive matches, keeping every piece. regex_token_iterator with -1 gives the
// same pieces except that it leaves out an empty piece after a match at the very end; that one is
// added back here, since the reader's split keeps it.
pieces regex_split(const std::string& s, const std::regex& re) {
  pieces out;
  for (std::sregex_token_iterator it(s.begin(), s.end(), re, -1), end; it != end; ++it) out.push_back(it->str());
  std::ptrdiff_t last_end = -1;
  for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) last_end = it->position() + it->length();
  if (last_end == std::ptrdiff_t(s.size())) out.emplace_back();
  return out;
}

pieces to_pieces(const std::vector<std::string_view>& v) { return pieces(v.begin(), v.end()); }

const std::regex& line_re() {
  static const std::regex re(std::string(CSVReader::LINE_SPLIT_RE), std::regex::ECMAScript);
  return re;
}
const std::regex& cell_re() {
  static const std::regex re(std::string(CSVReader::SPLIT_RE), std::regex::ECMAScript);
  return re;
}

constexpr char alphabet[] = {'a', ',', '"', '\\', ' ', '\r', '\n'};

// Calls f on every text of length 0..max_len over the alphabet.
template <class F>
void every_text(std::size_t max_len, F f) {
  std::string s;
  std::vector<int> idx;
  for (std::size_t len = 0; len <= max_len; ++len) {
    idx.assign(len, 0);
    for (;;) {
      s.clear();
      for (int i : idx) s += alphabet[i];
      f(s);
      std::size_t k = 0;
      while (k < len && ++idx[k] == int(sizeof alphabet)) idx[k++] = 0;
      if (k == len) break;
    }
  }
}

}  // namespace

TEST(csv_split, patterns_are_the_tables_own) {
  EXPECT_EQ(CSVReader::LINE_SPLIT_RE.size(), 15u);
  EXPECT_EQ(CSVReader::SPLIT_RE.size(), 32u);
}

TEST(csv_split, every_short_text_splits_as_the_patterns_do) {
  int checked = 0;
  every_text(6, [&](const std::string& s) {
    ASSERT_EQ(to_pieces(csv_split_lines(s)), regex_split(s, line_re())) << "lines of [" << s << "]";
    ASSERT_EQ(to_pieces(csv_split_cells(s)), regex_split(s, cell_re())) << "cells of [" << s << "]";
    ++checked;
  });
  EXPECT_EQ(checked, 137257);  // 7^0 + ... + 7^6
}

TEST(csv_split, random_texts_split_as_the_patterns_do) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> len(7, 40), ch(0, int(sizeof alphabet) - 1);
  for (int n = 0; n < 20000; ++n) {
    std::string s;
    for (int i = len(rng); i > 0; --i) s += alphabet[ch(rng)];
    ASSERT_EQ(to_pieces(csv_split_lines(s)), regex_split(s, line_re())) << "lines of [" << s << "]";
    // The reader splits cells only inside lines; cells of whole texts are checked too, since the
    // cell pattern treats CR and LF as any other character that is not a quote
    for (const std::string& line : regex_split(s, line_re()))
      ASSERT_EQ(to_pieces(csv_split_cells(line)), regex_split(line, cell_re())) << "cells of [" << line << "]";
    ASSERT_EQ(to_pieces(csv_split_cells(s)), regex_split(s, cell_re())) << "cells of [" << s << "]";
  }
}

TEST(csv_split, megabyte_lines_of_commas_and_quotes) {
  // std::regex overflows the stack on such lines and its look-ahead makes it quadratic
  const std::string unit = "a,\"b,c\",";
  std::string line;
  std::size_t units = 0;
  for (; line.size() < (1u << 20); ++units) line += unit;
  // Balanced quotes: the comma inside each quoted pair is kept, the trailing comma leaves an empty cell
  const std::vector<std::string_view> cells = csv_split_cells(line);
  ASSERT_EQ(cells.size(), 2 * units + 1);
  EXPECT_EQ(cells[1], "\"b,c\"");
  // One more quote at the end flips every comma: only the ones inside the pairs separate
  EXPECT_EQ(csv_split_cells(line + "\"").size(), units + 1);

  const csv_table t = CSVReader::Parse(line + "\r\n" + line, eng::invariant_number_format());
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].size(), 3u);  // three distinct column names: a, "b,c" and the empty one
  EXPECT_EQ(t[0].at("\"b,c\"").text(), "b,c");

  std::string mixed;
  std::mt19937 rng(7);
  while (mixed.size() < (1u << 20)) mixed += "a,\"\\,"[rng() % 5];
  EXPECT_EQ(CSVReader::Parse(mixed + "\n" + mixed, eng::invariant_number_format()).size(), 1u);
}
