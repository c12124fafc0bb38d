#pragma once
// How a surface looks. Materials are templates with one `material` component ("mat/floor_0"), so that
// content names them by asset path and game code swaps them by reference.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/template_ref.h"

namespace eng {

class material : public component {
 public:
  color albedo{1, 1, 1, 1};    // base colour (alpha below 1 blends)
  color emission{0, 0, 0, 1};  // added light, not shaded
  std::string texture;         // image path below the asset root, empty for none
  bool unlit = false;          // true: albedo is shown as is, with no lighting
  float shininess = 0.2f;      // 0 matte .. 1 glossy
  color side{0, 0, 0, 0};      // colour of faces that do not look up (alpha 0: the albedo's)
  bool inside = false;         // draws the far side of the mesh only: a halo around what it encloses
  float edge_fade = 0;         // unlit: alpha fades toward the outline as |cos| to this power (0: none)

  void visit(field_visitor& v) override;

  // The material component of a material template, or null.
  static const material* of(const template_ref& t);
  // The texture-store id of `texture`, or -1 for none or an unreadable file (looked up once per path).
  int texture_id() const;

 private:
  mutable std::string cached_path_;
  mutable int cached_texture_ = -1;
};

}  // namespace eng
