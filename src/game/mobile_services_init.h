#pragma once
// Starts the mobile-services package (behind the game-services client) once per run; a second
// creation, after a scene reload, leaves the running package alone.
#include "engine/core/component.h"

class mobile_services_init : public eng::component {
 public:
  void on_create() override;
};
