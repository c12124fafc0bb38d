/*
 * Lays out the canvases, draws them, and turns mouse and touch input into presses, clicks and
 * drags. layout() flattens the active object trees into elements_, parents before children and
 * lower sort orders first. Drawing runs through that list forwards and hit_test() backwards, so
 * what is painted last is hit first. begin_frame() lays out before it handles pointers, so they
 * are tested against this frame's placement. A press lives in presses_ from pointer_down() until
 * the begin_frame() after its release, and its targets are fetched through refs at each event.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_screen.h"

namespace eng {

namespace {

// Searches o and then its ancestors for the nearest active component that is a T; stop, unless
// null, is the last object searched. T may be an interface rather than a component class, which
// the dynamic_cast allows for.
template <class T>
T* find_up(object* o, object* stop) {
  for (; o; o = o->parent()) {
    for (std::size_t i = 0; i < o->component_count(); ++i) {
      component* c = o->component_at(i);
      if (!c->active()) continue;
      if (T* t = dynamic_cast<T*>(c)) return t;
    }
    if (o == stop) break;
  }
  return nullptr;
}

bool inside(const screen_rect& r, vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }

// Stands for "no mask above" and is recognised by comparing for equality, so pass it on unchanged.
const screen_rect no_clip{-1e9f, -1e9f, 2e9f, 2e9f};

}  // namespace

ui_system::ui_system() {
  world_ = &render_world::get();
  world_->add_painter(this);
}

ui_system::~ui_system() {
  if (world_) world_->remove_painter(this);
}

// Needs a current runtime and creates the service on first use; find() returns null in both cases
// instead.
ui_system& ui_system::get() {
  runtime& r = *runtime::current();
  if (ui_system* u = r.find_service<ui_system>()) return *u;
  // The input samples first, and the render world outlives the UI (services go newest first).
  r.service<input_system>();
  r.service<render_world>();
  return r.service<ui_system>();
}

ui_system* ui_system::find() {
  runtime* r = runtime::current();
  return r ? r->find_service<ui_system>() : nullptr;
}

void ui_system::add_canvas(canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void ui_system::remove_canvas(canvas* c) {
  std::erase(canvases_, c);
  // Presses on a canvas that went away end without a click.
  for (press& p : presses_)
    if (component* t = p.target.get(); t && !t->active()) p.target.reset();
}

void ui_system::add_animation(std::function<bool(float)> fn) { animations_.push_back(std::move(fn)); }

input_field* ui_system::focused_field() const { return dynamic_cast<input_field*>(focused_.get()); }

void ui_system::set_focused_field(input_field* f) {
  input_field* old = focused_field();
  if (old == f) return;
  // The focus moves before the old field's edit ends, so code run by end_edit() already sees the
  // new state.
  focused_.reset(f);
  if (old) old->end_edit(false);
}

void ui_system::layout() { layout(ui_screen_size()); }

void ui_system::layout(vec2 screen) {
  elements_.clear();
  // A stable sort keeps canvases with equal sort_order in the same relative order from pass to
  // pass, so they don't swap in front of each other.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const canvas* a, const canvas* b) { return a->sort_order < b->sort_order; });
  const vec2 input_screen = ui_screen_size();
  screen_rect sa = ui_safe_area();
  // The safe area is measured on the input's screen and is scaled when laying out for another
  // size: from 720 to 1440 wide, k.x is 2 and a left edge at 40 becomes 80.
  if (screen != input_screen && input_screen.x > 0 && input_screen.y > 0) {
    const vec2 k = screen / input_screen;
    sa = {sa.x * k.x, sa.y * k.y, sa.w * k.x, sa.h * k.y};
  }
  for (canvas* c : canvases_) {
    if (!c->active()) continue;
    c->fit(screen, sa);
    current_canvas_ = c;
    const vec2 size = c->size();
    const ui_transform xf{{0, 0}, {c->scale(), c->scale()}};
    // The canvas's own rectangle has its anchors and offsets reset on each pass, so values set on
    // them don't last.
    if (ui_rect* r = ui_rect::of(c->owner())) r->stretch();
    if (c->owner()->active_self()) walk(c->owner(), {0, 0, size.x, size.y}, xf, no_clip, 1, true, true);
  }
  current_canvas_ = nullptr;
  laid_out_for_ = screen;
}

// Places one object, then its active children, depth first. The clip, alpha and flags are passed
// by value and only ever narrowed on the way down, so one branch can't affect its siblings.
void ui_system::walk(object* o, const ui_box& parent, const ui_transform& xf, screen_rect clip, float alpha,
                     bool blocks, bool interactable) {
  // Children of an object without a rectangle are placed in its parent's rectangle.
  const ui_box* box = &parent;
  const ui_transform* here = &xf;
  if (ui_rect* r = o->get_component<ui_rect>(); r && r->enabled()) {
    const ui_rect::ui_parts& q = r->parts();
    // The anchors fill the parent, and the offsets make up the difference to the safe area: with
    // the parent at x 0, width 720, and the safe area at x 40, width 640, offset_min.x is 40 and
    // offset_max.x is -40.
    if (q.safe && current_canvas_) {
      const ui_box s = current_canvas_->safe_area();
      r->anchor_min = vec2(0);
      r->anchor_max = vec2(1);
      r->offset_min = {s.x - parent.x, s.y - parent.y};
      r->offset_max = {s.x + s.w - parent.x - parent.w, s.y + s.h - parent.y - parent.h};
    }
    layout_group* lg = q.layout && q.layout->enabled() ? q.layout : nullptr;
    // This comes before the rectangle is placed, so that a size set here counts in the same pass.
    // arrange() comes after it, when the box is known, and before the children are walked.
    if (lg) lg->fit_own_size(*r);
    r->layout(parent, xf);
    if (lg) lg->arrange(*r);
    if (const canvas_group* cg = q.group; cg && cg->enabled()) {
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
      alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
      blocks = blocks && cg->blocks_raycasts;
      interactable = interactable && cg->interactable;
    }
    graphic* g = q.g && q.g->enabled() ? q.g : nullptr;
    const screen_rect on_screen = r->screen();
    // Recorded with the inherited clip: an object's own mask, applied just below, cuts its
    // children but not itself. An object without an enabled graphic is listed too, but never
    // blocks a pointer.
    elements_.push_back(
        {r, g, on_screen, clip, alpha, current_canvas_->scale(), blocks && g && g->raycast_target, interactable});
    if (q.mask) clip = clip.intersect(on_screen);
    box = &r->box();
    here = &r->to_screen();
  }
  for (std::size_t i = 0, n = o->child_count(); i < n; ++i)
    if (object* c = o->child(i); c->active_self()) walk(c, *box, *here, clip, alpha, blocks, interactable);
}

void ui_system::build_draw_list(overlay_list& out, vec2 screen) {
  layout(screen);
  draw2d d(out);
  for (const ui_element& e : elements_) {
    // Alpha 0 only stops the painting; hit_test() doesn't look at alpha.
    if (!e.g || e.alpha <= 0) continue;
    // Only elements under a mask are skipped here, so an unmasked graphic is painted even if its
    // rectangle is empty.
    if (e.clip.intersect(e.screen).empty() && !(e.clip == no_clip)) continue;
    const bool clipped = !(e.clip == no_clip);
    if (clipped) d.push_clip(e.clip);
    e.g->paint({d, e.alpha, e.canvas_scale}, *e.rect);
    if (clipped) d.pop_clip();
  }
}

void ui_system::paint(overlay_list& out, int width, int height) { build_draw_list(out, {float(width), float(height)}); }

// The result points into elements_ and is good only until the next layout().
const ui_element* ui_system::hit_test(vec2 p) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->blocks && inside(it->clip, p) && inside(it->screen, p)) return &*it;
  return nullptr;
}

ui_system::press* ui_system::find_press(int id) {
  for (press& p : presses_)
    if (p.pointer == id) return &p;
  return nullptr;
}

// A recorded press answers by where it began, so a drag that started on the UI still counts after
// leaving it, and so does a pointer lifted during this frame. Without a press, the pointer's
// present position is tested.
bool ui_system::is_pointer_over_ui(int pointer) const {
  for (const press& p : presses_)
    if (p.pointer == pointer) return p.on_ui;
  if (!runtime::current()) return false;
  if (pointer == mouse_pointer_id) return input().mouse_held() && hit_test(input().mouse_position());
  if (const touch* t = input().find_touch(pointer)) return hit_test(t->position) != nullptr;
  return false;
}

void ui_system::begin_frame() {
  layout();
  // Presses whose pointer ended last frame are forgotten now.
  std::erase_if(presses_, [](const press& p) { return p.ended; });
  handle_pointers();
}

void ui_system::late_frame() {
  if (animations_.empty()) return;
  const float dt = rt().time().unscaled_delta;
  // Moving the list out first lets a running animation call add_animation() without disturbing
  // this loop; what it adds first runs at the next late_frame().
  auto list = std::move(animations_);
  animations_.clear();
  for (auto& a : list)
    if (a(dt)) animations_.push_back(std::move(a));
}

void ui_system::handle_pointers() {
  input_system& in = input();
  for (const touch& t : in.touches()) {
    if (t.began_this_frame)
      pointer_down(t.finger_id, t.position);
    else if (t.phase == touch_phase::moved)
      pointer_move(t.finger_id, t.position);
    // Not an else branch: a touch that begins and ends within one frame needs both its down and
    // its up.
    if (t.ended_this_frame) pointer_up(t.finger_id, t.position);
  }
  // A key standing in for the mouse button (Space on the desktop) is the game's, never the UI's.
  if (in.mouse_pressed() && !in.mouse_press_by_key()) {
    pointer_down(mouse_pointer_id, in.mouse_position());
    if (press* p = find_press(mouse_pointer_id); p && p->on_ui) in.claim_mouse_press();
  } else if (in.mouse_held()) {
    if (press* p = find_press(mouse_pointer_id); p && p->last_pos != in.mouse_position())
      pointer_move(mouse_pointer_id, in.mouse_position());
  }
  if (in.mouse_released()) pointer_up(mouse_pointer_id, in.mouse_position());
}

void ui_system::pointer_down(int id, vec2 pos) {
  // A reused id replaces its earlier press, so find_press() has at most one to find.
  std::erase_if(presses_, [id](const press& p) { return p.pointer == id; });
  press p;
  p.pointer = id;
  p.press_pos = p.last_pos = pos;
  const ui_element* hit = hit_test(pos);
  p.on_ui = hit != nullptr;
  component* target = nullptr;
  if (hit) {
    p.canvas_scale = hit->canvas_scale;
    p.hit.reset(hit->rect->owner());
    // The hit graphic may be a child of the target, such as a label inside a button, so the search
    // climbs to the nearest pointer_target. With none, the press is still on the UI and can start
    // a drag.
    if (pointer_target* t = find_up<pointer_target>(hit->rect->owner(), nullptr)) target = dynamic_cast<component*>(t);
  }
  // A press anywhere but on the focused field ends its edit.
  if (input_field* f = focused_field(); f && target != f) f->end_edit(false);
  p.target.reset(target);
  // Recorded before the callback, so is_pointer_over_ui() already knows this press inside
  // on_pointer_down().
  presses_.push_back(p);
  if (target) {
    const pointer_event e{id, pos, pos, vec2(0), p.canvas_scale};
    dynamic_cast<pointer_target*>(target)->on_pointer_down(e);
  }
}

void ui_system::pointer_move(int id, vec2 pos) {
  press* p = find_press(id);
  if (!p || !p->on_ui || p->ended) return;
  // The lower limit keeps the division below finite on a frame in which no time passed.
  const float dt = runtime::current() ? std::max(1e-4f, rt().time().unscaled_delta) : 1.0f / 60;
  // Smooths the speed handed to end_drag(): 60% new and 40% old, so going from rest to 1000 pixels
  // per second gives 600 after one move.
  p->velocity = glm::mix(p->velocity, (pos - p->last_pos) / dt, 0.6f);
  const pointer_event e{id, pos, p->press_pos, pos - p->last_pos, p->canvas_scale};
  p->last_pos = pos;
  // Distance is measured from the press, so slow movement adds up to a drag too. If no view
  // accepts, the next move beyond the threshold asks again.
  if (!p->dragging && glm::length(pos - p->press_pos) > drag_threshold && p->hit) {
    // The nearest view that takes the drag gets it; the press target lets go.
    for (object* o = p->hit.get(); o; o = o->parent()) {
      drag_target* d = nullptr;
      for (std::size_t i = 0; i < o->component_count() && !d; ++i)
        if (component* c = o->component_at(i); c->active()) d = dynamic_cast<drag_target*>(c);
      // A view may refuse the drag, and the search then goes on with the parent. Only the first
      // active drag_target on each object is asked.
      if (d && d->begin_drag(e)) {
        p->dragging = true;
        p->dragger.reset(dynamic_cast<component*>(d));
        // The press target is told once that its press is over, then dropped, so it gets neither
        // an up nor a click later.
        if (component* t = p->target.get()) dynamic_cast<pointer_target*>(t)->on_pointer_cancel();
        p->target.reset();
        break;
      }
    }
  }
  if (p->dragging)
    if (component* d = p->dragger.get()) dynamic_cast<drag_target*>(d)->drag(e);
}

void ui_system::pointer_up(int id, vec2 pos) {
  press* p = find_press(id);
  if (!p || p->ended) return;
  // Delivers the last stretch of movement first, so a drag ends where the pointer did, and a quick
  // swipe can still become a drag here instead of a click.
  if (p->last_pos != pos) pointer_move(id, pos);
  // Looked up again in case a callback run by pointer_move() changed presses_, which would leave
  // the old pointer invalid.
  p = find_press(id);
  if (!p) return;
  p->ended = true;
  const pointer_event e{id, pos, p->press_pos, vec2(0), p->canvas_scale};
  if (p->dragging) {
    if (component* d = p->dragger.get()) dynamic_cast<drag_target*>(d)->end_drag(e, p->velocity);
    return;
  }
  component* t = p->target.get();
  if (!t) return;
  const ui_element* hit = hit_test(pos);
  bool in = false;
  // The release is inside if the topmost blocking element there belongs to the target's object or
  // to one of its descendants. If something else covers the target at that point, it counts as
  // outside and no click follows.
  for (object* o = hit ? hit->rect->owner() : nullptr; o && !in; o = o->parent()) in = o == t->owner();
  auto* pt = dynamic_cast<pointer_target*>(t);
  pt->on_pointer_up(e, in);
  // active() and reacts() are asked after on_pointer_up(), which may have changed the answer.
  if (in && t->active() && pt->reacts()) {
    // The click is counted before its callback, so code run by the callback already sees it.
    ++click_count_;
    last_clicked_.reset(t->owner());
    pt->on_pointer_click(e);
  }
}

}  // namespace eng
