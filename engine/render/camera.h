#pragma once
// A camera draws the objects of its layers into its viewport, looking along its object's +z with +x
// to the right of the picture and +y up. Cameras draw in order of depth, lowest first.
#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_world.h"

namespace eng {

// What a camera clears before it draws.
enum class camera_clear { color, depth, nothing };
inline std::span<const char* const> enum_names(camera_clear) {
  static const char* n[] = {"color", "depth", "nothing"};
  return n;
}

// A rectangle of pixels: x, y from the bottom left of the target, width, height.
struct pixel_rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const pixel_rect&) const = default;
};

class camera : public component {
 public:
  color background{0.16f, 0.2f, 0.28f, 1};  // colour of the cleared viewport
  float fov = 60;                           // vertical field of view, degrees
  vec4 viewport{0, 0, 1, 1};                // x, y, width, height as fractions of the screen, origin bottom left
  float near_plane = 0.3f;                  // distance of the near clipping plane, units
  float far_plane = 1000;                   // distance of the far clipping plane, units
  int culling_mask = -1;                    // bit n set: objects on layer n are drawn
  int depth = 0;                            // draw order among cameras, lowest first
  camera_clear clear_flags = camera_clear::color;
  bool shadows = true;  // casters throw the first directional light's shadow
  // Draws after the 2D overlay (the UI), so the objects of its layers show over it (the garage's
  // turning models); give it clear_flags depth and a culling mask of its own layer.
  bool over_ui = false;
  bool sky = false;  // clearing the colour draws a gradient sky from `background`, with fog into it

  void visit(field_visitor& v) override;
  void on_enable() override;
  void on_disable() override;

  // Whether objects on `layer` (0..31) are drawn.
  bool draws_layer(int layer) const { return layer >= 0 && layer < 32 && ((unsigned(culling_mask) >> layer) & 1u); }
  // World to view space (view space: +x right, +y up, +z into the picture).
  mat4 view_matrix() const;
  // View to clip space for a viewport of this width / height (left-handed, depth -1..1).
  mat4 projection(float aspect) const;
  // The viewport in pixels of a width x height target (at least 1 x 1 when the target has pixels).
  pixel_rect pixel_viewport(int width, int height) const;
  // Where a world point appears on a width x height screen: pixels from the top left, and its depth in
  // front of the camera (negative: behind it).
  vec3 world_to_screen(vec3 world, int width, int height) const;

 private:
  friend class render_world;
  render_slot slot_;
};

}  // namespace eng
