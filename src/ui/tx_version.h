#pragma once
// Writes "ver." and the app's version into a text at its start step ("ver.1.0.3").
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

class tx_version : public eng::component {
 public:
  eng::ref<eng::ui_text> tx;  // where the version is written (default: the text on the same object)

  void on_start() override;
  void visit(eng::field_visitor& v) override;
};
