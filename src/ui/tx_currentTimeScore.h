#pragma once
// The running time of the current attempt on its own label, two decimals.
#include "engine/core/component.h"

class tx_currentTimeScore : public eng::component {
 public:
  void on_frame() override;
};
