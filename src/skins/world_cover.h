#pragma once
// On a panel that covers the whole screen with an opaque background (the garage): while the panel is
// shown, the cameras that draw the world under the UI are switched off, since nothing of what they
// draw could be seen; they are switched on again when it closes. Cameras over the UI keep drawing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class camera;
}

class world_cover : public eng::component {
 public:
  void on_enable() override;
  void on_disable() override;
  void visit(eng::field_visitor& v) override;

 private:
  std::vector<eng::ref<eng::camera>> covered_;  // the cameras this cover switched off
};
