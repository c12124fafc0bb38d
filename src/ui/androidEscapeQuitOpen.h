#pragma once
// The back key opens the quit-confirmation panel; the panel itself is the watched object.
#include "engine/core/object.h"
#include "src/ui/androidEscapeBase.h"

class androidEscapeQuitOpen : public androidEscapeBase {
 public:
  eng::ref<eng::object> gbj_quit;  // the quit-confirmation panel

  void visit(eng::field_visitor& v) override;

 protected:
  eng::object* watched() override { return gbj_quit.get(); }
  void act() override;
  // An open quit panel is closed by its own watcher, not opened again.
  bool can_act() const override { return gbj_quit && !gbj_quit->active_self(); }
};
