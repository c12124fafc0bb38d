#pragma once
// The named sound registry. It keeps ten slots; every caller uses slot 0.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"

class sound_manager : public eng::component {
 public:
  static std::array<sound_manager*, 10> instance;
  std::vector<std::string> played;  // every one-shot asked for, in order (newest last, at most 64)

  // Plays the registered clip `name` once, overlapping what plays already (when sound is on).
  virtual void playOneShot(const std::string& name);
  // The sound option: stored "option_sound" is 1.
  static bool option_sound();
  static void set_option_sound(bool on);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
