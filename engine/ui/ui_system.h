#pragma once
// The UI of the current runtime: lays out every canvas, hit-tests and delivers pointers, and draws
// through the renderer's 2D overlay (after the 3D cameras).
//
// Each frame, right after the input is sampled (begin_frame), the layout pass places what changed
// and the event system handles every pointer: each touch by its finger id, and the mouse. A press is
// hit-tested top-most first (later in the hierarchy is on top) against the elements that take
// pointers (a graphic with raycast_target, under canvas groups that block raycasts), inside the
// clip masks above them. The press goes to the nearest pointer_target at or above the element hit and
// belongs to the UI until it ends: it is not given to the game. A press that moves farther than the
// drag threshold goes to the nearest drag_target above (a scroll view) and the press target hears
// on_pointer_cancel. Release over the pressed target is a click.
//
// The mouse is handled like a touch here, so desktop players press buttons with it; the game's own
// pointer test (ui_pointerState) never counts it as over the UI, and a mouse press that lands on UI
// is claimed from the input, so the game does not see it as a press either.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/render/overlay.h"
#include "engine/render/render_world.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class canvas;
class input_field;
class graphic;

// One element as the last layout pass saw it (drawing order).
struct ui_element {
  ui_rect* rect = nullptr;
  graphic* g = nullptr;  // what it draws, or null
  screen_rect screen;    // on the screen, pixels
  screen_rect clip;      // the clip rectangle it is drawn and hit inside
  float alpha = 1;       // canvas groups' alpha
  float canvas_scale = 1;
  bool blocks = false;       // takes pointers (raycast target, groups block raycasts)
  bool interactable = true;  // canvas groups above are interactable
};

class ui_system final : public system, public overlay_painter {
 public:
  ui_system();
  ~ui_system() override;

  // The UI of the current runtime (made on first use, after the input so that it runs after it).
  static ui_system& get();
  // The UI of the current runtime if one was made, else null.
  static ui_system* find();

  void begin_frame() override;
  void late_frame() override;
  void paint(overlay_list& out, int width, int height) override;

  // Lays out every canvas for a screen of this size (pixels) and rebuilds the element list.
  void layout(vec2 screen);
  // Lays out for the input's screen.
  void layout();
  // Lays out and adds the quads of every canvas to out (what paint does).
  void build_draw_list(overlay_list& out, vec2 screen);
  // Elements of the last layout pass, drawing order.
  const std::vector<ui_element>& elements() const { return elements_; }

  // The top-most element that takes pointers at a screen point, or null.
  const ui_element* hit_test(vec2 screen_point) const;
  // Whether the pointer (finger id, or mouse_pointer_id) is over the UI: a held press that landed on
  // the UI counts until it ends; a press that landed elsewhere never does; a touch of this frame is
  // hit-tested where it is.
  bool is_pointer_over_ui(int pointer) const;
  // The element that took the last click, or null.
  object* last_clicked() const { return last_clicked_.get(); }
  // Number of clicks delivered since the runtime started.
  int click_count() const { return click_count_; }

  // The focused input field, or null; focusing another field ends the edit of this one.
  input_field* focused_field() const;
  void set_focused_field(input_field* f);

  // Pointer movement (screen pixels) that turns a press into a drag.
  float drag_threshold = 12;

  // --- for canvases ---
  void add_canvas(canvas* c);
  void remove_canvas(canvas* c);
  // Calls fn(dt) once per frame in late_frame with unscaled seconds until it returns false (UI fades).
  void add_animation(std::function<bool(float)> fn);

 private:
  struct press {
    int pointer = 0;
    bool on_ui = false;
    bool dragging = false;
    ref<component> target;   // the pointer_target (as a component)
    ref<component> dragger;  // the drag_target once dragging
    ref<object> hit;         // the element the press landed on
    bool ended = false;      // the pointer went up this frame (still counts as over the UI)
    vec2 press_pos{0}, last_pos{0};
    vec2 velocity{0};
    float canvas_scale = 1;
  };
  void handle_pointers();
  void pointer_down(int id, vec2 pos);
  void pointer_move(int id, vec2 pos);
  void pointer_up(int id, vec2 pos);
  press* find_press(int id);
  // Lays out an active object inside its parent's rectangle (canvas units) and adds its element.
  void walk(object* o, const ui_box& parent, const ui_transform& xf, screen_rect clip, float alpha, bool blocks,
            bool interactable);

  std::vector<canvas*> canvases_;
  std::vector<ui_element> elements_;
  std::vector<press> presses_;
  std::vector<std::function<bool(float)>> animations_;
  ref<component> focused_;
  ref<object> last_clicked_;
  int click_count_ = 0;
  vec2 laid_out_for_{0};
  render_world* world_ = nullptr;
  canvas* current_canvas_ = nullptr;
};

}  // namespace eng
