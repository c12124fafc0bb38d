#pragma once
// A control that opens a web or store address (a setting in the scene).
#include <string>

#include "engine/core/component.h"

class urlLink : public eng::component {
 public:
  std::string url;  // the address to open (http, https, market or itms-apps)

  // Asks the platform to open url.
  void link();

  void visit(eng::field_visitor& v) override;
};
