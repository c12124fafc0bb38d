#pragma once
// A button: takes presses, shows normal / pressed / disabled by tinting its image and a quick scale
// tween, and on click runs its action list. Not interactable (or under a canvas group that is not),
// a press still lands on it (and never reaches the game) but nothing happens.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"

namespace eng {

enum class button_state { normal, pressed, disabled };
std::span<const char* const> enum_names(button_state);

class button : public component, public pointer_target {
 public:
  bool interactable = true;
  ref<graphic> target;             // what is tinted; default: the graphic on the same object
  color normal_color{1, 1, 1, 1};  // tints for the three states
  color pressed_color{0.78f, 0.78f, 0.78f, 1};
  color disabled_color{0.62f, 0.62f, 0.62f, 0.55f};
  float pressed_scale = 0.92f;        // scale while pressed (1: no scale feedback)
  float press_seconds = 0.07f;        // length of the press and release tweens
  std::vector<std::string> on_click;  // actions run on click (see action_list.h)

  // Runs the click actions and listeners now, whatever the state (the back key uses this).
  void click();
  // Whether a press would react: interactable, and every canvas group above is interactable.
  bool is_interactable() const;
  button_state state() const;
  // Adds a listener of clicks (code that builds a screen's behaviour); returns its id.
  int add_listener(std::function<void()> fn);
  void remove_listener(int id);
  // Number of clicks delivered (tests and automation).
  int click_count() const { return clicks_; }

  bool reacts() const override { return is_interactable(); }
  void on_pointer_down(const pointer_event& e) override;
  void on_pointer_up(const pointer_event& e, bool inside) override;
  void on_pointer_click(const pointer_event& e) override;
  void on_pointer_cancel() override;

  void on_enable() override;
  void on_disable() override;
  void on_frame() override;
  void visit(field_visitor& v) override;

 private:
  void apply_state();
  void press_tween(bool down);
  graphic* tinted() const;
  bool pressed_ = false;
  int clicks_ = 0;
  int next_id_ = 1;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

}  // namespace eng
