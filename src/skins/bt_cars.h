#pragma once
// The garage button of the main menu: its notice lights up while a skin can be claimed. It looks one
// frame after start (when the skin manager has chosen its current time skin), on every later
// enabling and whenever the garage closes.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class bt_cars : public eng::component {
 public:
  static bt_cars* instance;  // the button of the main menu

  eng::ref<eng::object> gbj_notice;  // the notice on the button
  bool first = true;                 // the first enabling only clears this

  // Shows the notice exactly when skin_manager::canUnlockSkin is true.
  void check();

  void on_create() override;
  void on_enable() override;
  void on_start() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
