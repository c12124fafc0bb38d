#pragma once
// Alpha and pointer settings for an element and everything below it (fades, disabled panels).
#include "engine/core/component.h"

namespace eng {

class canvas_group final : public component {
 public:
  float alpha = 1;              // 0..1, multiplies the alpha of everything below
  bool interactable = true;     // false: buttons and fields below do not react
  bool blocks_raycasts = true;  // false: nothing below takes pointers

  void visit(field_visitor& v) override;
};

// Clips the drawing and the hit tests of everything below it to its rectangle (scroll views).
class rect_mask : public component {
 public:
  void visit(field_visitor& v) override { (void)v; }
};

}  // namespace eng
