#pragma once
// Fits the cameras to screens narrower (taller) than the reference portrait shape: widens the field
// of view of chosen cameras and fits chosen cameras' viewports to the height of the safe area.
// Runs when created and every frame, so resizing or turning the screen refits at once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

class resolution_manager : public eng::component {
 public:
  static resolution_manager* instance;  // set when created

  bool restrictWith = true;                         // whether narrow screens are handled at all
  eng::vec2 ref_resolution{720, 1280};              // the reference screen shape, pixels
  std::vector<eng::ref<eng::camera>> cam_safeArea;  // viewports fitted to the safe-area height
  std::vector<eng::ref<eng::camera>> cam_fov;       // fields of view widened
  std::vector<float> cam_fov_ratio;                 // share of the widening per cam_fov camera, 0..1
  float fovRatio = 1;                               // the current widening factor

  // Fits the cameras to the current screen.
  void check();
  // (f - 1) * r + 1: moves the factor f toward 1 by the share r.
  static float getFloatMutiplyToOne(float f, float r) { return (f - 1) * r + 1; }
  // Width / height of the reference shape.
  float minWidthRatio() const { return minWidthRatio_; }
  // Each cam_fov camera's field of view when created, degrees.
  const std::vector<float>& cam_zoomOutSValue() const { return cam_zoomOutSValue_; }

  void on_create() override;
  void on_destroy() override;
  void on_frame() override;
  void visit(eng::field_visitor& v) override;

 private:
  float minWidthRatio_ = 0.5625f;
  std::vector<float> cam_zoomOutSValue_;
};
