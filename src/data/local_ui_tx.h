#pragma once
// Fills its text label with the translated text of `code` when the label is first shown.
#include <string>

#include "engine/core/component.h"

class local_ui_tx : public eng::component {
 public:
  std::string code;  // text code of this label (a column of the table "localStr")
  std::string tx;    // the text it put on the label

  void on_create() override;
  void visit(eng::field_visitor& v) override;
};
