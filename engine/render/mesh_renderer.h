#pragma once
// Draws one primitive mesh with a material at its object's world placement (mirroring included).
// Unit-sized meshes: box 1x1x1, sphere and cylinder of diameter 1 and height 1, capsule of diameter 1
// and height 2, wedge 1x1x1 (a ramp rising toward +z), plane 1x1 facing +y; all centred on the origin.
#include <span>

#include "engine/core/component.h"
#include "engine/core/template_ref.h"
#include "engine/render/render_world.h"

namespace eng {

enum class mesh_kind { box, sphere, cylinder, capsule, wedge, plane };
inline std::span<const char* const> enum_names(mesh_kind) {
  static const char* n[] = {"box", "sphere", "cylinder", "capsule", "wedge", "plane"};
  return n;
}

class mesh_renderer : public component {
 public:
  mesh_kind mesh = mesh_kind::box;
  template_ref material;    // a material template ("mat/floor_0"); none draws plain white
  bool cast_shadow = true;  // drawn into the shadow pass

  void visit(field_visitor& v) override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class render_world;
  render_slot slot_;
};

}  // namespace eng
