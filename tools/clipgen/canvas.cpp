/*
 * Paints shapes straight into an RGB byte buffer, three bytes a pixel, rows from the top down.
 * Every shape ends in put(), which drops pixels outside the picture, so shapes may hang over an
 * edge. Nothing blends: later paint replaces earlier paint, so a scene is painted back to front.
 */
#include "tools/clipgen/canvas.h"

#include <algorithm>

namespace clipgen {

namespace {

// 5x7 block letters: one text of 7 rows of 5 cells per glyph, '#' filled.
struct glyph {
  char ch;
  const char* rows;
};
constexpr glyph k_glyphs[] = {
    {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
    {'C', ".#####....#....#....#....#.....####"}, {'D', "####.#...##...##...##...##...#####."},
    {'E', "######....#....####.#....#....#####"}, {'G', ".#####....#....#.####...##...#.###."},
    {'I', "#####..#....#....#....#....#..#####"}, {'K', "#...##..#.#.#..##...#.#..#..#.#...#"},
    {'L', "#....#....#....#....#....#....#####"}, {'M', "#...###.###.#.##...##...##...##...#"},
    {'N', "#...###..##.#.##..###...##...##...#"}, {'O', ".###.#...##...##...##...##...#.###."},
    {'P', "####.#...##...#####.#....#....#...."}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
    {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
    {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...##...#.#.#...#.."},
    {'W', "#...##...##...##.#.##.#.###.###...#"}, {'Y', "#...##...#.#.#...#....#....#....#.."},
};

}  // namespace

void canvas::put(int x, int y, rgb c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // In a picture 360 wide, pixel (2, 1) starts at byte (360 + 2) * 3 = 1086.
  std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 3];
  p[0] = c.r, p[1] = c.g, p[2] = c.b;
}

void canvas::gradient(rgb top, rgb bottom) {
  for (int y = 0; y < h_; ++y) {
    // The max keeps a picture one row high from dividing by zero.
    const float t = float(y) / float(std::max(1, h_ - 1));
    const rgb c{std::uint8_t(top.r + (bottom.r - top.r) * t), std::uint8_t(top.g + (bottom.g - top.g) * t),
                std::uint8_t(top.b + (bottom.b - top.b) * t)};
    for (int x = 0; x < w_; ++x) put(x, y, c);
  }
}

void canvas::rect(int x, int y, int w, int h, rgb c) {
  for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) put(i, j, c);
}

void canvas::round_rect(int x, int y, int w, int h, int r, rgb c) {
  r = std::min({r, w / 2, h / 2});
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Depth into a corner zone, 0 between the zones. With w = 10 and r = 3, columns 0 to 9 give
      // 3 2 1 0 0 0 0 1 2 3, so only pixels near a corner can fail the circle test.
      const int dx = i < r ? r - i : i >= w - r ? i - (w - r - 1) : 0;
      const int dy = j < r ? r - j : j >= h - r ? j - (h - r - 1) : 0;
      if (dx * dx + dy * dy <= r * r) put(x + i, y + j, c);
    }
}

void canvas::disc(int cx, int cy, int r, rgb c) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r) put(cx + i, cy + j, c);
}

void canvas::letter(char ch, int x, int y, int cell, rgb c) {
  for (const glyph& g : k_glyphs) {
    if (g.ch != ch) continue;
    // Cell k is column k % 5 of row k / 5: k = 7 is column 2, row 1. A character without a glyph,
    // such as the space, paints nothing.
    for (int k = 0; k < 35; ++k)
      if (g.rows[k] == '#') round_rect(x + (k % 5) * cell, y + (k / 5) * cell, cell, cell, cell / 4, c);
    return;
  }
}

int canvas::text_width(std::string_view text, int cell) { return int(text.size()) * 6 * cell - cell; }

}  // namespace clipgen
