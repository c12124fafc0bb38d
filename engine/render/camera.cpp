/*
 * Registers the camera component and turns its fields into the matrices and pixel rectangle used
 * for drawing. Enabling and disabling it enter and leave the render world through one slot.
 * world_to_screen chains the viewport, view and projection steps, so it follows the same clamping
 * as they do.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

namespace eng {

BD_REGISTER_COMPONENT(camera);

void camera::visit(field_visitor& v) {
  v("background", background);
  v("fov", fov);
  v("viewport", viewport);
  v("near", near_plane);
  v("far", far_plane);
  v("culling_mask", culling_mask);
  v("depth", depth);
  v("clear_flags", clear_flags);
  v("shadows", shadows);
  v("over_ui", over_ui);
  v("sky", sky);
}

void camera::on_enable() { render_world::get().add(this, slot_); }

void camera::on_disable() {
  if (slot_.world) slot_.world->remove(this, slot_);
}

mat4 camera::view_matrix() const {
  const object* o = owner();
  if (!o) return mat4(1);
  // Scale is fixed at 1, so scaling the owner never distorts the view.
  return glm::inverse(compose(o->position(), o->rotation(), vec3(1)));
}

mat4 camera::projection(float aspect) const {
  const float f = std::clamp(fov, 1.0f, 179.0f);
  const float n = std::max(near_plane, 1e-4f);
  // Keeps far above near, since equal planes would divide by zero in the projection.
  const float fa = std::max(far_plane, n * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(f), aspect > 0 ? aspect : 1.0f, n, fa);
}

pixel_rect camera::pixel_viewport(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  auto clamp01 = [](float f) { return std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f); };
  const float x0 = clamp01(viewport.x), y0 = clamp01(viewport.y);
  const float x1 = clamp01(viewport.x + viewport.z), y1 = clamp01(viewport.y + viewport.w);
  pixel_rect r;
  r.x = int(std::lround(x0 * float(width)));
  r.y = int(std::lround(y0 * float(height)));
  // Size comes from rounded edges, so adjoining viewports share a border: at width 101, halves
  // give 0..51 and 51..101.
  r.w = std::max(1, int(std::lround(x1 * float(width))) - r.x);
  r.h = std::max(1, int(std::lround(y1 * float(height))) - r.y);
  // A viewport starting at 1.0 rounds to x = width; this pulls it back onto the last pixel.
  r.x = std::min(r.x, width - 1);
  r.y = std::min(r.y, height - 1);
  return r;
}

vec3 camera::world_to_screen(vec3 world, int width, int height) const {
  const pixel_rect r = pixel_viewport(width, height);
  if (r.w <= 0) return vec3(0);
  const vec4 view = view_matrix() * vec4(world, 1);
  const vec4 clip = projection(float(r.w) / float(r.h)) * view;
  const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const float sx = float(r.x) + (clip.x / w * 0.5f + 0.5f) * float(r.w);
  const float sy = float(r.y) + (clip.y / w * 0.5f + 0.5f) * float(r.h);
  // Flips y, because the viewport counts from the bottom.
  return {sx, float(height) - sy, view.z};
}

}  // namespace eng
