#pragma once
// A light. Directional lights shine along their object's +z; point lights shine from their object's
// position and fade to nothing at `range`; ambient lights add their colour everywhere.
#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_world.h"

namespace eng {

enum class light_kind { directional, point, ambient };
inline std::span<const char* const> enum_names(light_kind) {
  static const char* n[] = {"directional", "point", "ambient"};
  return n;
}

class light : public component {
 public:
  light_kind kind = light_kind::directional;
  eng::color color{1, 1, 1, 1};  // colour of the light (alpha unused)
  float intensity = 1;           // multiplies the colour
  float range = 10;              // point lights: distance at which the light has faded out, units
  bool shadows = true;           // directional lights: the first one that has this set casts shadows

  void visit(field_visitor& v) override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class render_world;
  render_slot slot_;
};

}  // namespace eng
