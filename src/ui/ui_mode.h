#pragma once
// The mode select ("main/mode"): continue at the best stage, or one of the five time-attack stages,
// whose entries are built once from a template, 120 units apart.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"

class bt_mode_rankGame;

class ui_mode : public eng::component {
 public:
  eng::template_ref pre_bt_stage;      // template of one entry (carries bt_mode_rankGame)
  eng::ref<eng::object> box_bt_stage;  // container of the entries
  float spacing = 120;                 // reference units between entries

  // Re-evaluates which entries are playable.
  void check();
  // The entries made at creation, in stage order.
  const std::vector<eng::ref<bt_mode_rankGame>>& entries() const { return ar_bt_stage; }

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void visit(eng::field_visitor& v) override;

 private:
  std::vector<eng::ref<bt_mode_rankGame>> ar_bt_stage;
};
