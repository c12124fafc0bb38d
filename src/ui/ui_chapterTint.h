#pragma once
// Gives the screens the accent colour of the chapter being played: every frame, each target image
// takes the palette entry of the current chapter (chapter 0 for test stages and stage 0).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class ui_chapterTint : public eng::component {
 public:
  std::vector<eng::color> ar_color;              // accent colour by chapter index (0..4)
  std::vector<eng::ref<eng::object>> ar_target;  // images recoloured

  // The palette entry of chapter `chapter`: entry 0 below 0, the last one past the end.
  static eng::color pick(const std::vector<eng::color>& palette, int chapter);

  void on_frame() override;
  void visit(eng::field_visitor& v) override;
};
