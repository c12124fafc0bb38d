#pragma once
// An RGB picture the clip generator paints frames on: filled rectangles, discs and block letters.
#include <cstdint>
#include <string_view>
#include <vector>

namespace clipgen {

struct rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

class canvas {
 public:
  canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h) * 3) {}
  int width() const { return w_; }
  int height() const { return h_; }
  const std::uint8_t* data() const { return px_.data(); }

  // A vertical blend from top to bottom over the whole picture.
  void gradient(rgb top, rgb bottom);
  // A filled rectangle, pixels (clipped to the picture).
  void rect(int x, int y, int w, int h, rgb c);
  // A filled rectangle with rounded corners of radius r, pixels.
  void round_rect(int x, int y, int w, int h, int r, rgb c);
  // A filled disc centred at (cx, cy), radius r pixels.
  void disc(int cx, int cy, int r, rgb c);
  // One block letter (A-Z, 0-9, space) of 5x7 cells, each cell `cell` pixels, top left at (x, y).
  void letter(char ch, int x, int y, int cell, rgb c);
  // Width in pixels of a text of block letters (6 cells a letter, the last without its gap).
  static int text_width(std::string_view text, int cell);

 private:
  void put(int x, int y, rgb c);
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

}  // namespace clipgen
