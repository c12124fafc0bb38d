#pragma once
// A course segment written as an ASCII sheet: a legend of characters and a grid of one-unit cells seen
// from above, the first grid row being the far end (+z) of the segment.
//
//   # comment
//   length 48                         rows of the grid (default 48)
//   def a ball delay=1 vel=0,0,-5     character a is a ball with these settings
//   |....oo....|                      one grid row between bars; every row has the same width
//
// Built-in characters (a `def` may redefine any of them):
//   .  floor            (space) void       B boost pad      J jump pad
//   1  floor block 0.5  2 floor block 1    3 floor block 2  4 floor block 3
//   /  ramp 1 high, rising toward +z
//   o  bobbing block    m mole block       s still block
//   r  red bobbing      R red still        M red mole
//   #  wall 1.5 high    w turning wall     O ball           c column marker
#include <map>
#include <string>
#include <vector>

namespace segc {

// What a character stands for.
enum class kind { floor, void_, bb, ramp, boost, jump, block, wall, turnwall, ball, column, prefab, spawn, mover };

struct piece_def {
  kind k = kind::floor;
  std::map<std::string, std::string> params;  // key=value settings, as written

  // A setting as a number, or `def` when absent.
  float num(const std::string& key, float def) const;
  // A setting as text, or `def` when absent.
  std::string text(const std::string& key, const std::string& def) const;
  // A setting as three numbers "x,y,z", or `def` when absent.
  void vec(const std::string& key, const float def[3], float out[3]) const;
};

struct sheet {
  std::string file;                  // where it was read from, for messages
  int length = 48;                   // rows
  int width = 0;                     // columns
  std::vector<std::string> rows;     // row 0 is the far end (+z)
  std::map<char, piece_def> legend;  // built-ins overridden by the sheet's defs
};

// Reads a sheet; problems are appended to `errors` as "file:line: what".
bool read_sheet(const std::string& path, sheet& out, std::vector<std::string>& errors);

// The kind name used in `def` lines, or null for an unknown one.
bool kind_from_name(const std::string& name, kind& out);

// Cells a kind stands on: true when a floor cell is laid under it unless it says floor=0.
bool implies_floor(const piece_def& d);

}  // namespace segc
