/*
 * Turns pointer events into a pressed flag, a tint, a scale tween and clicks. state() is worked
 * out from pressed_ and is_interactable() each time it is asked, and apply_state() writes the
 * matching colour into the graphic's state_tint. Press, release and cancel change pressed_ first
 * and then refresh the look, since apply_state() reads the flag. Clicks from the pointer and from
 * code meet in click().
 */
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/action_list.h"
#include "engine/ui/canvas_group.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(button, "button", button);

std::span<const char* const> enum_names(button_state) {
  static const char* const n[] = {"normal", "pressed", "disabled"};
  return n;
}

graphic* button::tinted() const { return target ? target.get() : owner()->get_component<graphic>(); }

bool button::is_interactable() const {
  if (!interactable) return false;
  // The walk starts at the button's own object, so a canvas_group beside the button counts as well
  // as those above it.
  for (const object* o = owner(); o; o = o->parent())
    if (const canvas_group* g = o->get_component<canvas_group>(); g && !g->interactable) return false;
  return true;
}

button_state button::state() const {
  // Disabled hides a press without clearing pressed_, so the later release still finds the flag
  // and scales the button back.
  if (!is_interactable()) return button_state::disabled;
  return pressed_ ? button_state::pressed : button_state::normal;
}

void button::apply_state() {
  graphic* g = tinted();
  if (!g) return;
  switch (state()) {
    case button_state::normal:
      g->state_tint = normal_color;
      break;
    case button_state::pressed:
      g->state_tint = pressed_color;
      break;
    case button_state::disabled:
      g->state_tint = disabled_color;
      break;
  }
}

void button::press_tween(bool down) {
  if (pressed_scale == 1) return;
  object* o = owner();
  // Clears the object's tweens first, so a quick release does not compete with the press tween
  // over the scale. The resting scale is taken to be 1, whatever the object had before.
  stop_tweens(o);
  const vec3 to = down ? vec3(pressed_scale, pressed_scale, 1) : vec3(1);
  // Tweens run on game time: with the game stopped (time scale 0) the feedback is immediate.
  if (!runtime::current() || rt().time().time_scale <= 0 || press_seconds <= 0) {
    o->set_local_scale(to);
    return;
  }
  tween_local_scale(o, to, press_seconds, down ? ease::out_quad : ease::out_back);
}

void button::click() {
  ++clicks_;
  run_actions(on_click, owner());
  // Listeners may remove themselves while being told.
  auto ls = listeners_;
  // The loop runs over the copy: a listener removed during this click is still told, and one added
  // waits for the next click. Empty functions are skipped because calling one throws.
  for (auto& [id, fn] : ls)
    if (fn) fn();
}

int button::add_listener(std::function<void()> fn) {
  listeners_.emplace_back(next_id_, std::move(fn));
  // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
  return next_id_++;
}

void button::remove_listener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void button::on_pointer_down(const pointer_event& e) {
  (void)e;
  // A press refused here leaves pressed_ false, so the matching release or cancel does nothing.
  if (!is_interactable()) return;
  pressed_ = true;
  apply_state();
  press_tween(true);
}

void button::on_pointer_up(const pointer_event& e, bool inside) {
  (void)e, (void)inside;
  if (!pressed_) return;
  pressed_ = false;
  apply_state();
  press_tween(false);
}

void button::on_pointer_click(const pointer_event& e) {
  (void)e;
  // Checked again because the button may have been disabled between the press and the click.
  if (is_interactable()) click();
}

void button::on_pointer_cancel() {
  if (!pressed_) return;
  pressed_ = false;
  apply_state();
  press_tween(false);
}

void button::on_enable() { apply_state(); }

void button::on_disable() {
  if (pressed_) {
    pressed_ = false;
    stop_tweens(owner());
    // The scale is set directly, with no release tween, so a button disabled while held is not
    // left shrunk.
    owner()->set_local_scale(vec3(1));
  }
  apply_state();
}

// The state follows interactable changes made by the game or a canvas group at any time.
void button::on_frame() { apply_state(); }

void button::visit(field_visitor& v) {
  v("interactable", interactable);
  v("target", target);
  v("normal_color", normal_color);
  v("pressed_color", pressed_color);
  v("disabled_color", disabled_color);
  v("pressed_scale", pressed_scale);
  v("press_seconds", press_seconds);
  v("on_click", on_click);
  v.prop("state", [this] { return state(); });
  v.prop("click_count", [this] { return clicks_; });
  v.op("click", [this] { click(); });
}

}  // namespace eng
