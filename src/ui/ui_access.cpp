#include "src/ui/ui_access.h"

#include "engine/core/field_access.h"
#include "engine/core/object.h"

namespace ui_access {

namespace {
eng::value member(eng::object* o, const char* name) {
  if (!o) return {};
  auto v = eng::get_member(*o, name);
  return v ? *v : eng::value{};
}
void write(eng::object* o, const char* name, const eng::value& v) {
  if (o) eng::set_member(*o, name, v);
}
}  // namespace

std::string text(eng::object* o) {
  eng::value v = member(o, "text");
  return v.is_null() ? std::string() : v.as_text();
}
void set_text(eng::object* o, const std::string& s) {
  if (o && text(o) != s) write(o, "text", eng::value(s));
}

eng::vec2 size(eng::object* o) {
  const eng::value v = member(o, "size");
  if (const eng::value::list* l = v.as_list(); l && l->size() >= 2)
    return {float((*l)[0].as_float()), float((*l)[1].as_float())};
  const eng::vec3 s = v.as_vec3();
  return {s.x, s.y};
}
void set_size(eng::object* o, eng::vec2 s) {
  if (o && size(o) != s) write(o, "size", eng::value(eng::value::list{eng::value(s.x), eng::value(s.y)}));
}

eng::color color(eng::object* o) { return member(o, "color").as_color({1, 1, 1, 1}); }
void set_color(eng::object* o, eng::color c) {
  if (o && color(o) != c) write(o, "color", eng::value(c));
}

void set_picture(eng::object* o, const std::string& asset) {
  if (!o) return;
  eng::value v = member(o, "picture");
  if (v.is_null() || v.as_text() != asset) write(o, "picture", eng::value(asset));
}

bool interactable(eng::object* o) { return member(o, "interactable").as_bool(false); }
void set_interactable(eng::object* o, bool on) {
  if (o && interactable(o) != on) write(o, "interactable", eng::value(on));
}

void set_active(eng::object* o, bool on) {
  if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace ui_access
