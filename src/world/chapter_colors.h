#pragma once
// The colours of one shared material in each chapter: blocks, pads, balls and floors are recoloured
// when the chapter being played changes, so that each chapter's course reads against its own sky.
// Lists hold one entry per chapter 0-4; a missing entry leaves that colour as the material has it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/template_ref.h"

class chapter_colors : public eng::component {
 public:
  eng::template_ref material;           // the material template recoloured ("mat/block")
  std::vector<eng::color> ar_albedo;    // base colour per chapter
  std::vector<eng::color> ar_side;      // colour of faces that do not look up, per chapter
  std::vector<eng::color> ar_emission;  // added light per chapter

  // Gives the material the colours of chapter n (0-4; others leave it alone).
  void apply(int n);

  void on_start() override;
  void on_frame() override;
  void visit(eng::field_visitor& v) override;

 private:
  int applied_ = -1000;  // the chapter last applied
};
