#pragma once
// The back-key family: each kind watches an object; the watcher enabled last owns the back key
// (Escape on the desktop), and disabling it hands the key back to the one enabled before it.
// A back-key press is acted on once: the first owner that acts in a frame takes it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class androidEscapeBase : public eng::component {
 public:
  // Registered watched objects, oldest first; the last one owns the back key. Kept for the whole run.
  static std::vector<eng::ref<eng::object>>& ar_focus();

  void on_enable() override;
  void on_disable() override;
  void on_frame() override;

 protected:
  // The object this watcher registers (its own object; the quit panel for androidEscapeQuitOpen).
  virtual eng::object* watched() { return owner(); }
  // What the back key does when this watcher owns it.
  virtual void act() = 0;
  // Whether acting would change anything now (a press that changes nothing is left to the others).
  virtual bool can_act() const { return true; }

 private:
  eng::object* registered_ = nullptr;
};
