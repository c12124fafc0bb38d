#pragma once
// The sound option control: shows its first picture while sound is on and its second while it is
// off, every frame. Its click is bound in the scene to the sound manager's soundOnOff.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class bt_sound : public eng::component {
 public:
  eng::ref<eng::object> img;           // the control's image
  std::vector<std::string> ar_sprite;  // two pictures (asset paths): on, off

  void on_frame() override;
  void visit(eng::field_visitor& v) override;
};
