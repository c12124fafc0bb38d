#pragma once
// A top-down picture of a built stage, made without the 3D renderer: the footprints of the course's
// colliders (and column markers) filled in one colour per kind of piece, +z up, x to the right.
//
//   floor grey-green, floor blocks brown, ramps tan, boost pads cyan, jump pads yellow, blocks white,
//   red blocks red, walls steel blue, turning walls amber, moving obstacles periwinkle, balls orange,
//   columns violet, the clear trigger outlined in gold; void is dark; segment edges are ticked on the
//   left border.
#include <cstdint>
#include <string>
#include <vector>

class map;

struct stage_map_style {
  float pixels_per_unit = 5;  // image scale
  float half_width = 10;      // x range drawn either side of the course's centre line, units
  float beyond_goal = 30;     // z drawn past goalZ, units
  float column_length = 120;  // the written picture wraps the course into columns this long, units (0: one strip)
};

// An RGBA image, rows top first.
struct stage_map_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  float z_min = 0;  // world z of the bottom row
  float ppu = 1;    // pixels per unit
  // The colour at world (x, z), or 0 outside the image.
  std::uint32_t at(float x, float z) const;
};

// Draws the course that map currently holds: its segments, the clear-zone pieces and the obstacles
// moved out of their segments (objects waiting to be destroyed are left out).
stage_map_image draw_stage_map(const map& m, const stage_map_style& style = {});
// The strip cut into columns of `column_length` units of z, laid left to right (the first column holds
// the start), each column's +z up, with a gap between columns.
stage_map_image wrap_columns(const stage_map_image& strip, float column_length);
// Builds `stage` as the current stage (map::reset) and writes its picture to a PNG file; false (with
// one log line) when there is no map or game, or the file cannot be written.
bool write_stage_map(int stage, const std::string& png_path, const stage_map_style& style = {});

// Colours of the picture, 0xRRGGBB.
namespace stage_map_colors {
inline constexpr std::uint32_t background = 0x1b1f27, floor = 0x8fa39a, floor_block = 0x6b5b4b, ramp = 0xa89478,
                               boost = 0x1fd1ff, jump = 0xffd23f, block = 0xf5f5f5, red = 0xe8433a, wall = 0x5b7fb5,
                               turning_wall = 0xffb52e, mover = 0x7d8cff, ball = 0xff8a3d, column = 0xa070ff,
                               trigger = 0xffcc00, tick = 0x5a6275;
}
