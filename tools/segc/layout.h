#pragma once
// Geometry of a compiled segment: the grid's cells as world rectangles in the segment's own space,
// and the heights every piece is built to.
#include <vector>

#include "tools/segc/sheet.h"

namespace segc {

// Heights in the segment's own space, units.
inline constexpr float floor_top = 0.1f;     // the surface the hero drives on
inline constexpr float floor_depth = 1.0f;   // thickness of a floor piece below its top
// Floor pieces farther along a segment sit a little lower, up to this much at the far end, so that
// wherever two pieces meet the next one along +z is never higher: a sliding body cannot catch on its
// edge. It stays below the 0.01 step between segments.
inline constexpr float floor_fall = 0.0075f;

// A rectangle of grid cells, both ends included (row 0 is the far end).
struct rect {
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  int w() const { return c1 - c0 + 1; }
  int l() const { return r1 - r0 + 1; }
};

// How far below floor_top the floor pieces of a rectangle lie: more the farther its far edge is.
float floor_sink(const sheet& s, const rect& r);

// Centre of a rectangle in the segment's own x and z.
float rect_x(const sheet& s, const rect& r);
float rect_z(const sheet& s, const rect& r);

// Splits the cells where mask is true into rectangles, row by row from the far end, each at most
// max_rows long; greedy, so runs of equal width become one rectangle.
std::vector<rect> rectangles(const sheet& s, const std::vector<std::vector<bool>>& mask, int max_rows);

// The mask of cells holding character ch.
std::vector<std::vector<bool>> mask_of(const sheet& s, char ch);

}  // namespace segc
