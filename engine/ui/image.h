#pragma once
// A coloured or textured rectangle: an optional image file, nine-slice borders so a small picture
// stretches into a panel or button of any size, rounded corners drawn without any picture, and a
// horizontal fill amount for bars.
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

class image final : public graphic {
 public:
  std::string sprite;            // image file below the asset root ("ui/panel.png"); empty: plain colour
  vec4 border{0};                // nine-slice borders of the picture: left, top, right, bottom, texture pixels
  float border_scale = 1;        // canvas units per texture pixel of the borders
  float corner_radius = 0;       // rounded corners, canvas units (used when sprite is empty)
  float fill_amount = 1;         // 0..1: the part drawn, from the left edge
  bool preserve_aspect = false;  // keep the picture's shape inside the rectangle

  void paint(const paint_context& c, const ui_rect& r) override;
  void visit(field_visitor& v) override;
};

// The white rounded-corner picture used for corner_radius: a circle of this many pixels across.
int rounded_corner_texture();
inline constexpr int rounded_corner_pixels = 64;

}  // namespace eng
