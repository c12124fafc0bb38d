#pragma once
// The back key presses a button: runs its click actions, even while it is not interactable.
#include "engine/ui/button.h"
#include "src/ui/androidEscapeBase.h"

class androidEscapeBt : public androidEscapeBase {
 public:
  eng::ref<eng::button> bt_target;  // the button that the back key presses

  void visit(eng::field_visitor& v) override;

 protected:
  void act() override;
};
