#pragma once
// The best time of the current stage on its own label: "----" with no record, else two decimals.
#include "engine/core/component.h"

class tx_bestTimeScore : public eng::component {
 public:
  void on_frame() override;
};
