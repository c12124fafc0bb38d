#pragma once
// The revive control: with the revive-test switch the game revives at once; otherwise a rewarded
// video with the reward "revive" is asked for, whose reward revives.
#include "engine/core/component.h"

class bt_revive : public eng::component {
 public:
  void onClick();
  void visit(eng::field_visitor& v) override;
};
