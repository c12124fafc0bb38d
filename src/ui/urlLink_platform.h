#pragma once
// A control that opens the address of the platform the game runs on (each store has its own).
#include <string>

#include "engine/core/component.h"

class urlLink_platform : public eng::component {
 public:
  std::string url_android;  // opened on Android (and on the desktop, which counts as Android)
  std::string url_ios;      // opened on iOS

  // Asks the platform to open its address.
  void link();

  void visit(eng::field_visitor& v) override;
};
