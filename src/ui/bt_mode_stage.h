#pragma once
// The mode select's entry that continues at the best stage reached.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class bt_mode_stage : public eng::component {
 public:
  eng::ref<eng::object> tx;  // label written by check

  // The best stage, read at each use.
  int n() const;
  // The best stage is built behind the menu and the mode select closes (no sound).
  void OnClick();
  // The label shows the best stage number.
  void check();

  void visit(eng::field_visitor& v) override;
};
