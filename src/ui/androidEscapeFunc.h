#pragma once
// The back key runs an action list set in the scene.
#include <string>
#include <vector>

#include "src/ui/androidEscapeBase.h"

class androidEscapeFunc : public androidEscapeBase {
 public:
  std::vector<std::string> func;  // what the back key runs (actions, see engine/ui/action_list.h)

  void visit(eng::field_visitor& v) override;

 protected:
  void act() override;
};
