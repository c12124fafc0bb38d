#pragma once
// The full-screen pages the platform services show of their own (a rewarded clip, an offer-wall
// placement, leaderboards): drawn over everything else and modal, so while one is open the game
// sees no pointer and no back key. Presses and the back key go to the page on top.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/render/render_world.h"
#include "engine/ui/draw2d.h"

namespace eng {

class native_screen {
 public:
  virtual ~native_screen() = default;
  // Draws the page on a width x height screen, pixels, origin top left.
  virtual void paint(draw2d& d, int width, int height) = 0;
  // A press at `p` (screen pixels) on a width x height screen.
  virtual void tap(vec2 p, int width, int height) = 0;
  // The back key; pages close on it unless they say otherwise.
  virtual void back() {}
};

class native_screens final : public system, public overlay_painter {
 public:
  ~native_screens() override;
  // Puts a page on top (again, if it was open already).
  void open(native_screen* s);
  void close(native_screen* s);
  bool is_open(const native_screen* s) const;
  bool any_open() const { return !open_.empty(); }

  void begin_frame() override;
  void paint(overlay_list& out, int width, int height) override;

  // The pages of the current runtime (made on first use, after the input system).
  static native_screens& get();

 private:
  std::vector<native_screen*> open_;
};

// A close control as the pages draw it: a round button with a cross, `r` its box.
void draw_close_control(draw2d& d, const screen_rect& r, color background);
// Whether p lies inside r (edges included).
bool inside(const screen_rect& r, vec2 p);

}  // namespace eng
