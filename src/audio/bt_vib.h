#pragma once
// The vibration option control: flips the stored option and buzzes once when it was switched on; shows
// its first picture while vibration is on and its second while it is off, every frame.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class bt_vib : public eng::component {
 public:
  // The vibration option: stored "option_vib" is 1 (default on); writing stores 1 or 0.
  static bool option_vib();
  static void set_option_vib(bool on);

  // Flips the option, then a success buzz (felt only when vibration has just been switched on).
  void OnClick();

  eng::ref<eng::object> img;           // the control's image
  std::vector<std::string> ar_sprite;  // two pictures (asset paths): on, off

  void on_frame() override;
  void visit(eng::field_visitor& v) override;
};
