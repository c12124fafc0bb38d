/*
 * Derives camera settings from the screen shape, on creation and then every frame. on_create first
 * records the reference ratio and the starting fields of view; check scales from those records and
 * not from the current values, so repeated runs do not add up.
 */
#include "src/ui/resolution_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"
#include "engine/ui/ui_screen.h"

BD_REGISTER_COMPONENT(resolution_manager);

resolution_manager* resolution_manager::instance = nullptr;

void resolution_manager::on_create() {
  instance = this;
  eng::set_singleton("resolution_manager", this);
  minWidthRatio_ = ref_resolution.y > 0 ? ref_resolution.x / ref_resolution.y : 0.5625f;
  // Empty camera slots keep 60, so both lists stay in step by index.
  cam_zoomOutSValue_.assign(cam_fov.size(), 60.0f);
  for (std::size_t i = 0; i < cam_fov.size(); ++i)
    if (cam_fov[i]) cam_zoomOutSValue_[i] = cam_fov[i]->fov;
  check();
}

void resolution_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void resolution_manager::on_frame() { check(); }

void resolution_manager::check() {
  const eng::vec2 screen = eng::ui_screen_size();
  // Without a real screen size the aspect division below has no meaning, so the cameras stay as
  // they are.
  if (screen.x <= 0 || screen.y <= 0) return;
  const float aspect = screen.x / screen.y;
  if (restrictWith && aspect < minWidthRatio_) {
    // Applies 0.8 of the shortfall: a reference of 0.5625 on a 0.5 aspect gives 1.125, so the
    // factor is 0.125 * 0.8 + 1 = 1.1.
    fovRatio = (minWidthRatio_ / aspect - 1) * 0.8f + 1;
    for (std::size_t i = 0; i < cam_fov.size() && i < cam_zoomOutSValue_.size(); ++i) {
      // A camera without a listed share takes the full factor; a share of 0.5 turns 1.1 into 1.05.
      const float r = i < cam_fov_ratio.size() ? cam_fov_ratio[i] : 1.0f;
      if (cam_fov[i]) cam_fov[i]->fov = getFloatMutiplyToOne(fovRatio, r) * cam_zoomOutSValue_[i];
    }
    const float h = eng::ui_safe_area().h / screen.y;
    // Centres the viewport vertically: a height share of 0.9 starts at 0.05.
    for (auto& c : cam_safeArea)
      if (c) c->viewport = {0, (1 - h) * 0.5f, 1, h};
  } else {
    fovRatio = 1;
    for (std::size_t i = 0; i < cam_fov.size() && i < cam_zoomOutSValue_.size(); ++i)
      if (cam_fov[i]) cam_fov[i]->fov = cam_zoomOutSValue_[i];
  }
}

void resolution_manager::visit(eng::field_visitor& v) {
  v("restrictWith", restrictWith);
  v("ref_resolution", ref_resolution);
  v("cam_safeArea", cam_safeArea);
  v("cam_fov", cam_fov);
  v("cam_fov_ratio", cam_fov_ratio);
  v("fovRatio", fovRatio);
  v.prop("minWidthRatio", [this] { return minWidthRatio_; });
  v.op("check", [this] { check(); });
  v.op("getFloatMutiplyToOne", [](float f, float r) { return getFloatMutiplyToOne(f, r); });
}
