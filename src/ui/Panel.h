#pragma once
// Optional on a panel object: stretches the panel over its parent when created and hides it when the
// scene loads unless it starts shown (with hideAfterAwake, one step later, after every object of the
// scene was created, the scripts inside the panel included).
#include "engine/core/component.h"

class Panel : public eng::component {
 public:
  bool startShow = false;       // whether the panel stays shown when the scene loads
  bool autoZero = true;         // stretch the panel's rectangle over its anchors when created
  bool hideAfterAwake = false;  // apply startShow at the start step instead of at creation

  // Marks the panel shown.
  void show() { _isShow = true; }
  // Deactivates the panel object and marks it hidden.
  void hide();
  bool isShow() const { return _isShow; }
  // false hides the panel; true marks it shown (a panel already shown stays as it is).
  void set_isShow(bool v);

  void on_create() override;
  void on_start() override;
  void visit(eng::field_visitor& v) override;

 private:
  void apply_startShow();
  bool _isShow = false;
};
