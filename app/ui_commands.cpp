/*
 * Carries out the script's click, type, drag and ui commands. run_ui_command checks the argument
 * count and passes on to a function that finds the element, places a simulated finger and advances
 * frames through the callbacks in the context. Frames must pass between press and release so that
 * the engine runs with each state. ui_listing presses nothing: it lays the UI out and describes
 * the elements that can be seen.
 */
#include "app/ui_commands.h"

#include <charconv>
#include <cmath>

#include "app/script_output.h"
#include "engine/core/field_access.h"
#include "engine/core/object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "src/ui/ui_manager.h"

namespace app {

namespace {

eng::object* element_at(const std::string& path) {
  // An object path wins over a panel path of the same spelling.
  if (eng::object* o = eng::find_object(path)) return o;
  if (ui_manager::box_ui) return ui_manager::resolve(ui_manager::box_ui.get(), path);
  return nullptr;
}

// Reports nothing itself; drag names the offending word. The bound of 1e6 matches the touch
// commands.
bool coordinate(const script_word& w, double& out) {
  const std::string& s = w.text;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !w.quoted && !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) &&
         std::abs(out) <= 1e6;
}

// A finger the script is not holding (a click must not lift a held touch).
int free_finger(const eng::scripted_input& in) {
  // Takes the lowest free number: with fingers 0 and 1 down it gives 2.
  int f = 0;
  while (in.finger_down(f)) ++f;
  return f;
}

// The element's centre on the screen, when it is shown and laid out.
bool centre_of(eng::object* o, eng::vec2& out) {
  eng::ui_system* ui = eng::ui_system::find();
  eng::ui_rect* r = eng::ui_rect::of(o);
  if (!ui || !r || !o->active_in_hierarchy()) return false;
  // Laid out first so that the rectangle reflects changes made since the last layout.
  ui->layout();
  const eng::screen_rect s = r->screen();
  out = {s.x + s.w / 2, s.y + s.h / 2};
  return true;
}

// Presses and releases a free finger at p; returns the object that took the click, or null.
eng::object* press_at(eng::vec2 p, const ui_command_context& c) {
  eng::ui_system* ui = eng::ui_system::find();
  // last_clicked alone could be left from an earlier click, so a changed count is what proves that
  // this press made one.
  const int before = ui ? ui->click_count() : 0;
  const int f = free_finger(c.input);
  c.input.touch_down(p, f);
  // One frame runs with the finger down and another after it is lifted.
  c.advance(1);
  c.input.touch_up(f);
  c.advance(1);
  // Looked up again because the frames just run may have changed which UI system exists.
  ui = eng::ui_system::find();
  return ui && ui->click_count() != before ? ui->last_clicked() : nullptr;
}

// Walks up the parents, starting with o itself, so an object counts as below itself.
bool is_or_below(const eng::object* o, const eng::object* top) {
  for (; o; o = o->parent())
    if (o == top) return true;
  return false;
}

void click(const std::string& path, const ui_command_context& c) {
  eng::object* o = element_at(path);
  if (!o) return c.error("unknown path '" + path + "'");
  eng::vec2 p;
  bool hit = false;
  // An element that is not shown is no error here: no press is made and hit stays false.
  if (centre_of(o, p)) {
    // The click counts for the element when it (or the control it is part of) took it.
    eng::object* took = press_at(p, c);
    // A label inside a button is hit when the button took the click, but a button is not hit when
    // only its child took it.
    hit = took && is_or_below(o, took);
  }
  c.emit(json_line({{"click", eng::value(path)}, {"hit", eng::value(hit)}}));
}

void type(const std::string& path, const std::string& text, const ui_command_context& c) {
  eng::object* o = element_at(path);
  if (!o) return c.error("unknown path '" + path + "'");
  eng::input_field* f = o->get_component<eng::input_field>();
  if (!f) return c.error("no input field at '" + path + "'");
  eng::vec2 p;
  if (!centre_of(o, p)) return c.error("the input field at '" + path + "' is not shown");
  press_at(p, c);
  eng::ui_system* ui = eng::ui_system::find();
  // The result of the press is not used; focus decides. Without this test the text could go to
  // another field.
  if (!ui || ui->focused_field() != f) return c.error("the input field at '" + path + "' did not take the focus");
  eng::ui_text_typed(text);
  eng::ui_edit_key(eng::edit_key::submit);
  // Gives the game one frame after the submit.
  c.advance(1);
}

void drag(const std::vector<script_word>& w, const ui_command_context& c) {
  double v[5];
  for (int i = 0; i < 5; ++i)
    if (!coordinate(w[std::size_t(i) + 1], v[i]) || (i == 4 && (v[4] < 0 || v[4] > 3600)))
      return c.error("drag takes X0 Y0 X1 Y1 SECONDS, not '" + w[std::size_t(i) + 1].raw + "'");
  const eng::vec2 a{float(v[0]), float(v[1])}, b{float(v[2]), float(v[3])};
  // At least one step, so a drag of 0 seconds still reaches its end point.
  const long n = std::max(1L, c.frames_for(v[4]));
  const int f = free_finger(c.input);
  c.input.touch_down(a, f);
  for (long i = 1; i <= n; ++i) {
    c.advance(1);
    // Each position is a fraction of the whole path, which avoids adding up rounding errors. From
    // 0,0 to 100,0 in 4 steps the finger goes to 25, 50, 75 and 100.
    c.input.touch_move(a + (b - a) * (float(i) / float(n)), f);
  }
  // Runs a frame at the end point before the lift, for n + 1 frames in all.
  c.advance(1);
  c.input.touch_up(f);
}

}  // namespace

std::string ui_listing() {
  std::string out = "{\"ui\":[";
  eng::ui_system* ui = eng::ui_system::find();
  if (ui) ui->layout();
  bool first = true;
  const eng::vec2 screen = eng::input().screen_size();
  // Without a UI system the loop has nothing to visit and the result is {"ui":[]}.
  for (const eng::ui_element& e : ui ? ui->elements() : std::vector<eng::ui_element>{}) {
    if (!e.g || e.alpha <= 0 || e.g->final_color(e.alpha).a <= 0) continue;
    // Only the part inside both the clip area and the screen decides whether an element is listed;
    // the printed rect is the full, uncut one.
    const eng::screen_rect r = e.screen.intersect(e.clip).intersect({0, 0, screen.x, screen.y});
    if (r.empty()) continue;
    eng::object* o = e.rect->owner();
    // Tenths of a pixel are plenty for a tester.
    auto px = [](float v) { return eng::value(std::round(double(v) * 10) / 10); };
    json_fields f{
        {"path", eng::value(o->path())},
        {"rect", eng::value(eng::value::list{px(e.screen.x), px(e.screen.y), px(e.screen.w), px(e.screen.h)})}};
    if (auto* t = dynamic_cast<eng::ui_text*>(e.g)) f.push_back({"text", eng::value(t->text)});
    // Stays false when no active component is a pointer target.
    bool interactable = false;
    for (std::size_t i = 0; i < o->component_count(); ++i)
      if (auto* p = dynamic_cast<eng::pointer_target*>(o->component_at(i)); p && o->component_at(i)->active())
        interactable = e.interactable && p->reacts();
    f.push_back({"interactable", eng::value(interactable)});
    out += (first ? "" : ",") + json_line(f);
    first = false;
  }
  return out + "]}";
}

bool run_ui_command(const std::vector<script_word>& w, const ui_command_context& c) {
  const std::string& cmd = w[0].text;
  const std::size_t n = w.size() - 1;
  if (cmd == "click") {
    if (n != 1)
      c.error("click takes 1 argument, not " + std::to_string(n));
    else
      click(w[1].text, c);
  } else if (cmd == "type") {
    if (n != 2)
      c.error("type takes 2 arguments, not " + std::to_string(n));
    else
      type(w[1].text, w[2].text, c);
  } else if (cmd == "drag") {
    if (n != 5)
      c.error("drag takes 5 arguments, not " + std::to_string(n));
    else
      drag(w, c);
  } else if (cmd == "ui") {
    if (n != 0)
      c.error("ui takes 0 arguments, not " + std::to_string(n));
    else
      c.emit(ui_listing());
  } else {
    return false;
  }
  // True means the command was recognised, even when its arguments were refused.
  return true;
}

}  // namespace app
