#include "src/ui/androidEscapeBase.h"

#include "engine/core/object.h"
#include "engine/input/input_system.h"

std::vector<eng::ref<eng::object>>& androidEscapeBase::ar_focus() {
  static std::vector<eng::ref<eng::object>> list;
  return list;
}

void androidEscapeBase::on_enable() {
  registered_ = watched();
  ar_focus().emplace_back(registered_);
}

void androidEscapeBase::on_disable() {
  auto& l = ar_focus();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->get() == registered_) {
      l.erase(it);
      break;
    }
  registered_ = nullptr;
  // Entries of destroyed objects can never own the key again.
  std::erase_if(l, [](const eng::ref<eng::object>& r) { return !r; });
}

void androidEscapeBase::on_frame() {
  eng::input_system& in = eng::input();
  if (!in.back_pressed()) return;
  auto& l = ar_focus();
  if (l.empty() || l.back().get() != watched() || !can_act()) return;
  // One press acts once: a watcher that becomes the owner by this action waits for the next press.
  in.consume_back_press();
  act();
}
