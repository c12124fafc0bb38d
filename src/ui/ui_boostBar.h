#pragma once
// The boost bar: its width follows the boost time left; it is drawn in plusColor only in frames in
// which the boost timer rose (a refill), in its start colour otherwise.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class ui_boostBar : public eng::component {
 public:
  eng::ref<eng::object> rt;                 // the bar whose width is driven
  eng::ref<eng::object> img;                // the bar's image, whose colour is driven
  eng::color plusColor{1, 0.85f, 0.2f, 1};  // colour while the bar grows

  // Fill fraction of this frame and of the previous one.
  float per() const { return per_; }
  float prevPer() const { return prevPer_; }
  // Sets the fill fraction of this frame: the colour and width follow (used by on_frame).
  void show(float fill);

  void on_create() override;
  void on_frame() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::vec2 ssize_{0, 0};
  eng::color sColor_{1, 1, 1, 1};
  float per_ = 0;
  float prevPer_ = 0;
};
