#pragma once
// The game-over screen ("game/gameOver"): each time it shows, it offers either a revive (by rewarded
// video) or a restart.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class ui_gameOver : public eng::component {
 public:
  eng::ref<eng::object> s_revive;   // the group that offers a revive
  eng::ref<eng::object> s_restart;  // the group that offers a restart

  void on_enable() override;
  void visit(eng::field_visitor& v) override;
};
