/*
 * Parses a text sheet into a character grid and a legend that gives each character its piece.
 * read_sheet starts from the built-in legend and lets def lines replace entries, and it checks row
 * count and characters only after the last line, so length and def may follow the rows they
 * affect. Settings stay as text until num, text or vec is called. Problems are collected rather
 * than stopping at the first, so one run reports as many as it can.
 */
#include "tools/segc/sheet.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace segc {

namespace {

piece_def def_of(kind k, std::map<std::string, std::string> p = {}) {
  piece_def d;
  d.k = k;
  d.params = std::move(p);
  return d;
}

// Each entry equals what a def line would store: 'r' matches "def r block mode=bob red=1".
std::map<char, piece_def> builtin_legend() {
  std::map<char, piece_def> l;
  l['.'] = def_of(kind::floor);
  l[' '] = def_of(kind::void_);
  l['B'] = def_of(kind::boost);
  l['J'] = def_of(kind::jump);
  l['1'] = def_of(kind::bb, {{"h", "0.5"}});
  l['2'] = def_of(kind::bb, {{"h", "1"}});
  l['3'] = def_of(kind::bb, {{"h", "2"}});
  l['4'] = def_of(kind::bb, {{"h", "3"}});
  l['/'] = def_of(kind::ramp, {{"h", "1"}});
  l['o'] = def_of(kind::block, {{"mode", "bob"}});
  l['m'] = def_of(kind::block, {{"mode", "mole"}});
  l['s'] = def_of(kind::block, {{"mode", "still"}});
  l['r'] = def_of(kind::block, {{"mode", "bob"}, {"red", "1"}});
  l['R'] = def_of(kind::block, {{"mode", "still"}, {"red", "1"}});
  l['M'] = def_of(kind::block, {{"mode", "mole"}, {"red", "1"}});
  l['#'] = def_of(kind::wall);
  l['w'] = def_of(kind::turnwall);
  l['O'] = def_of(kind::ball);
  l['c'] = def_of(kind::column);
  return l;
}

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

// The default covers only an absent key; a value that does not start with a number reads as 0.
float piece_def::num(const std::string& key, float def) const {
  auto it = params.find(key);
  if (it == params.end()) return def;
  return std::strtof(it->second.c_str(), nullptr);
}

std::string piece_def::text(const std::string& key, const std::string& def) const {
  auto it = params.find(key);
  return it == params.end() ? def : it->second;
}

// Components missing at the end keep their defaults: "1,2" over 0,0,-5 gives 1,2,-5. Parts after
// the third are ignored.
void piece_def::vec(const std::string& key, const float def[3], float out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = def[i];
  auto it = params.find(key);
  if (it == params.end()) return;
  std::istringstream s(it->second);
  std::string part;
  for (int i = 0; i < 3 && std::getline(s, part, ','); ++i) out[i] = std::strtof(part.c_str(), nullptr);
}

// An unknown name leaves out untouched, so callers must test the result before using it.
bool kind_from_name(const std::string& n, kind& out) {
  static const std::map<std::string, kind> names = {
      {"floor", kind::floor},   {"void", kind::void_},       {"bb", kind::bb},         {"ramp", kind::ramp},
      {"boost", kind::boost},   {"jump", kind::jump},        {"block", kind::block},   {"wall", kind::wall},
      {"turnwall", kind::turnwall}, {"ball", kind::ball},    {"column", kind::column}, {"prefab", kind::prefab},
      {"spawn", kind::spawn},   {"mover", kind::mover}};
  auto it = names.find(n);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

// The first group never gets a floor cell, whatever its settings say. In the default branch only
// the exact text "0" turns the floor off.
bool implies_floor(const piece_def& d) {
  switch (d.k) {
    case kind::void_:
    case kind::bb:
    case kind::boost:
    case kind::jump:
      return false;
    case kind::floor:
      return true;
    default:
      return d.text("floor", "1") != "0";
  }
}

// Expects a fresh sheet: rows are appended and width is taken from the first row only while it is
// 0, so neither is reset here.
bool read_sheet(const std::string& path, sheet& out, std::vector<std::string>& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return false;
  }
  out.file = path;
  out.legend = builtin_legend();
  // The error list may already hold messages from other sheets, so success is judged by whether it
  // grew during this call.
  const std::size_t errors_before = errors.size();
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    const std::string where = path + ":" + std::to_string(n) + ": ";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trim(line);
    // A wall '#' inside the grid is not taken for a comment, since a grid row starts with a bar.
    if (t.empty() || t[0] == '#') continue;
    if (t[0] == '|') {
      // The size test rejects a lone "|", which would otherwise serve as both its opening and
      // closing bar.
      if (t.size() < 2 || t.back() != '|') {
        errors.push_back(where + "a grid row must end with '|'");
        continue;
      }
      // Trimming removed only blanks outside the bars, so spaces inside survive as void cells: "|
      // ..|" is four wide.
      const std::string row = t.substr(1, t.size() - 2);
      if (out.width == 0) out.width = int(row.size());
      if (int(row.size()) != out.width) {
        errors.push_back(where + "row is " + std::to_string(row.size()) + " wide, the first was " +
                         std::to_string(out.width));
        // A rejected row is not stored, so it also shows up in the row count check at the end.
        continue;
      }
      out.rows.push_back(row);
      continue;
    }
    std::istringstream words(t);
    std::string word;
    words >> word;
    if (word == "length") {
      words >> out.length;
    } else if (word == "def") {
      // The defined character may be any single non-blank character.
      std::string ch, kind_name;
      words >> ch >> kind_name;
      kind k;
      // k has a value only once kind_from_name succeeds; every other path leaves through the
      // continue.
      if (ch.size() != 1 || !kind_from_name(kind_name, k)) {
        errors.push_back(where + "expected 'def <char> <kind> [key=value ...]'");
        continue;
      }
      piece_def d;
      d.k = k;
      std::string kv;
      while (words >> kv) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) {
          errors.push_back(where + "expected key=value, got '" + kv + "'");
          continue;
        }
        d.params[kv.substr(0, eq)] = kv.substr(eq + 1);
      }
      // Replaces the whole entry without merging, so "def o block red=1" drops the built-in
      // mode=bob.
      out.legend[ch[0]] = d;
    } else {
      errors.push_back(where + "unknown line '" + word + "'");
    }
  }
  if (int(out.rows.size()) != out.length)
    errors.push_back(path + ": " + std::to_string(out.rows.size()) + " grid rows, expected " + std::to_string(out.length));
  for (std::size_t r = 0; r < out.rows.size(); ++r)
    for (char c : out.rows[r])
      if (!out.legend.count(c))
        errors.push_back(path + ": grid row " + std::to_string(r + 1) + ": unknown character '" + std::string(1, c) + "'");
  return errors.size() == errors_before;
}

}  // namespace segc
