#pragma once
// The back key closes this watcher's own object.
#include "src/ui/androidEscapeBase.h"

class androidEscapeGbj : public androidEscapeBase {
 protected:
  void act() override;
};
