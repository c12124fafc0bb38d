#include "engine/platform/native_screen.h"

#include <algorithm>

#include "engine/input/input_system.h"

namespace eng {

native_screens::~native_screens() {
  if (render_world* w = render_world::find()) w->remove_painter(this);
}

native_screens& native_screens::get() {
  input();  // the input is sampled first, so that this frame's taps reach the page on top
  return runtime::current()->service<native_screens>();
}

void native_screens::open(native_screen* s) {
  std::erase(open_, s);
  open_.push_back(s);
  // Painted after every other painter, the UI's included.
  render_world& w = render_world::get();
  w.remove_painter(this);
  w.add_painter(this);
}

void native_screens::close(native_screen* s) { std::erase(open_, s); }

bool native_screens::is_open(const native_screen* s) const {
  return std::find(open_.begin(), open_.end(), s) != open_.end();
}

void native_screens::begin_frame() {
  if (open_.empty()) return;
  input_system& in = input();
  const vec2 size = in.screen_size();
  native_screen* top = open_.back();
  if (in.back_pressed()) {
    top->back();
  } else if (in.pointer_pressed()) {
    // Controls act as the finger comes down: the page clears the input below, so its release is
    // never seen (and never reaches the game either).
    top->tap(in.pointer_position(), int(size.x), int(size.y));
  }
  // The page is modal: nothing of this frame's pointer reaches the game.
  in.clear();
}

void native_screens::paint(overlay_list& out, int width, int height) {
  draw2d d(out);
  const std::vector<native_screen*> pages = open_;
  for (native_screen* s : pages) s->paint(d, width, height);
}

void draw_close_control(draw2d& d, const screen_rect& r, color background) {
  d.rect(r, background);
  const float t = std::max(4.f, r.w / 12);
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, arm = r.w * 0.3f;
  // A cross drawn as a staircase of small squares along both diagonals.
  for (float k = -arm; k <= arm; k += t / 2) {
    d.rect({cx + k - t / 2, cy + k - t / 2, t, t}, {1, 1, 1, 1});
    d.rect({cx + k - t / 2, cy - k - t / 2, t, t}, {1, 1, 1, 1});
  }
}

bool inside(const screen_rect& r, vec2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h; }

}  // namespace eng
