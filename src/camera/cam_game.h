#pragma once
// The game camera rig: follows the hero at a fixed offset and changes the framing with the state of
// the attempt. This is the least the game flow needs; the follow and the framings build on it.
#include <span>

#include "engine/core/component.h"

enum class en_state { basic = 0, gameOver = 1, clear = 2 };
inline std::span<const char* const> enum_names(en_state) {
  static const char* n[] = {"basic", "gameOver", "clear"};
  return n;
}

class cam_game : public eng::component {
 public:
  static cam_game* instance;
  en_state _st_state = en_state::basic;

  en_state st_state() const { return _st_state; }
  virtual void set_st_state(en_state v);
  // Back to the basic framing and the rig's start orientation.
  virtual void reset();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
