/*
 * Finds the needed element on an object for each read or write, so callers need no element types.
 * Readers return a neutral value when the element is missing, and writers do nothing. The text,
 * size, picture and active setters compare first, so a screen can call them every frame without
 * repeating an unchanged write; colour and the interactable flag are simply assigned.
 */
#include "src/ui/ui_access.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace ui_access {

std::string text(eng::object* o) {
  const eng::ui_text* t = o ? o->get_component<eng::ui_text>() : nullptr;
  return t ? t->text : std::string();
}
void set_text(eng::object* o, const std::string& s) {
  eng::ui_text* t = o ? o->get_component<eng::ui_text>() : nullptr;
  if (t && t->text != s) t->set_text(s);
}

eng::vec2 size(eng::object* o) {
  const eng::ui_rect* r = eng::ui_rect::of(o);
  return r ? r->size() : eng::vec2(0);
}
void set_size(eng::object* o, eng::vec2 s) {
  eng::ui_rect* r = eng::ui_rect::of(o);
  if (r && r->size() != s) r->set_size(s);
}

eng::color color(eng::object* o) {
  const eng::image* i = o ? o->get_component<eng::image>() : nullptr;
  // White stands in when there is no image.
  return i ? i->tint : eng::color{1, 1, 1, 1};
}
void set_color(eng::object* o, eng::color c) {
  eng::image* i = o ? o->get_component<eng::image>() : nullptr;
  if (i) i->tint = c;
}

void set_picture(eng::object* o, const std::string& asset) {
  eng::image* i = o ? o->get_component<eng::image>() : nullptr;
  if (i && i->sprite != asset) i->sprite = asset;
}

bool interactable(eng::object* o) {
  const eng::button* b = o ? o->get_component<eng::button>() : nullptr;
  // An object without a button counts as not interactable.
  return b && b->interactable;
}
void set_interactable(eng::object* o, bool on) {
  eng::button* b = o ? o->get_component<eng::button>() : nullptr;
  if (b) b->interactable = on;
}

void set_active(eng::object* o, bool on) {
  // Compares the object's own flag, so an object under an inactive parent is still switched.
  if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace ui_access
