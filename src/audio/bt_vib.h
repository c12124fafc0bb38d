#pragma once
// The vibration option control: flips the stored option and buzzes once when it was switched on.
#include "engine/core/component.h"

class bt_vib : public eng::component {
 public:
  // The vibration option: stored "option_vib" is 1 (default on); writing stores 1 or 0.
  static bool option_vib();
  static void set_option_vib(bool on);

  // Flips the option, then a success buzz (felt only when vibration has just been switched on).
  void OnClick();
  void visit(eng::field_visitor& v) override;
};
