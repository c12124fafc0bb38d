#include "src/ui/androidEscapeBase.h"

#include "engine/core/object.h"
#include "engine/input/input_system.h"

std::vector<eng::ref<eng::object>>& androidEscapeBase::ar_focus() {
  static std::vector<eng::ref<eng::object>> list;
  return list;
}

namespace {
// The frame whose back-key press was already acted on.
long long& acted_frame() {
  static long long f = -1;
  return f;
}
}  // namespace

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
  if (!eng::input().back_pressed()) return;
  const long long frame = eng::rt().time().frame_count;
  auto& l = ar_focus();
  if (l.empty() || acted_frame() == frame) return;
  if (l.back().get() != watched()) return;
  acted_frame() = frame;
  act();
}
