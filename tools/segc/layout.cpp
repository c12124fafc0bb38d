/*
 * Converts grid cells into geometry for building pieces: mask_of picks the cells holding one
 * character, rectangles merges them into few pieces, and the rect functions place each piece in a
 * space centred on the grid. The sheet must hold exactly length rows of width characters, as
 * read_sheet checks, because cells are indexed without bounds tests.
 */
#include "tools/segc/layout.h"

namespace segc {

// A single-row sheet gives 0, which also avoids dividing by zero. With 48 rows, r0 = 0 sinks by
// the full 0.0075 and r0 = 47 by nothing.
float floor_sink(const sheet& s, const rect& r) {
  return s.length > 1 ? floor_fall * float(s.length - 1 - r.r0) / float(s.length - 1) : 0;
}

float rect_x(const sheet& s, const rect& r) { return float(r.c0 + r.c1 + 1) / 2 - float(s.width) / 2; }
// Rows count away from +z, hence the reversed sign: in 48 rows, rows 0 to 3 span z 24 to 20,
// centre 22.
float rect_z(const sheet& s, const rect& r) { return float(s.length) / 2 - float(r.r0 + r.r1 + 1) / 2; }

std::vector<std::vector<bool>> mask_of(const sheet& s, char ch) {
  std::vector<std::vector<bool>> m(std::size_t(s.length), std::vector<bool>(std::size_t(s.width), false));
  for (int r = 0; r < s.length; ++r)
    for (int c = 0; c < s.width; ++c) m[std::size_t(r)][std::size_t(c)] = s.rows[std::size_t(r)][std::size_t(c)] == ch;
  return m;
}

std::vector<rect> rectangles(const sheet& s, const std::vector<std::vector<bool>>& mask, int max_rows) {
  std::vector<std::vector<bool>> used(std::size_t(s.length), std::vector<bool>(std::size_t(s.width), false));
  auto free_cell = [&](int r, int c) {
    // Cells off the grid count as not free, so the growing steps below may probe one past any
    // edge.
    return r >= 0 && r < s.length && c >= 0 && c < s.width && mask[std::size_t(r)][std::size_t(c)] &&
           !used[std::size_t(r)][std::size_t(c)];
  };
  std::vector<rect> out;
  for (int r = 0; r < s.length; ++r) {
    for (int c = 0; c < s.width; ++c) {
      if (!free_cell(r, c)) continue;
      // Growing rightwards is enough: the scan has already passed every cell to the left, so none
      // of those is free.
      rect q{c, r, c, r};
      while (free_cell(r, q.c1 + 1)) ++q.c1;
      for (;;) {
        if (q.l() >= max_rows) break;
        const int nr = q.r1 + 1;
        bool whole = true;
        for (int k = q.c0; k <= q.c1 && whole; ++k) whole = free_cell(nr, k);
        // Stop when the run below is wider, so that the wider run is not cut into pieces.
        if (whole && (free_cell(nr, q.c0 - 1) || free_cell(nr, q.c1 + 1))) whole = false;
        if (!whole) break;
        q.r1 = nr;
      }
      for (int rr = q.r0; rr <= q.r1; ++rr)
        for (int k = q.c0; k <= q.c1; ++k) used[std::size_t(rr)][std::size_t(k)] = true;
      out.push_back(q);
    }
  }
  return out;
}

}  // namespace segc
