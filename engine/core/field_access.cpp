/*
 * Reads and writes described fields as variant values, and resolves text paths such as
 * "hero.items[2]" to objects, members and list elements. read_field and write_field pick a
 * conversion by the field's type. The access functions trim a path, check its length, split it
 * with parse_path and move a cursor along its steps; the last step is then read, written or
 * called. Component members are found by running a visitor over the components of an object until
 * one of them has the name. Two pieces of state are process-wide: the template lookup, which has
 * to be installed before a template field can be set from a path, and the count of writes.
 */
#include "engine/core/field_access.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/runtime.h"
#include "engine/core/shared_objects.h"
#include "engine/core/singletons.h"

namespace eng {

namespace {

// Null until set_template_lookup installs one. Until then write_field refuses a template path,
// though clearing a template field still works.
template_lookup g_template_lookup = nullptr;

// A float as the shortest double that prints like it (0.1f reads as 0.1, not 0.10000000149).
double tidy(float f) {
  // Infinities and NaN skip the round trip through text.
  if (!std::isfinite(f)) return double(f);
  if (f == 0) return 0.0;  // no "-0"
  char buf[32];
  // Without a precision, to_chars writes the fewest digits that read back as the same float, so
  // 0.1f becomes "0.1", which then parses to the double 0.1.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, r.ptr, d);
  return d;
}

// A number from a number, a bool or a text that spells one.
bool number_of(const value& v, double& out) {
  if (auto i = std::get_if<std::int64_t>(&v.v)) {
    out = double(*i);
    return true;
  }
  if (auto d = std::get_if<double>(&v.v)) {
    out = *d;
    return true;
  }
  if (auto b = std::get_if<bool>(&v.v)) {
    out = *b ? 1 : 0;
    return true;
  }
  if (v.is_text()) {
    const std::string& s = v.as_text();
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    // The whole text has to be the number: "1e3" gives 1000, while "12px" and " 5" fail. For
    // "12px" out already holds 12 by then, so callers ignore it when the result is false.
    return r.ec == std::errc() && r.ptr == end;
  }
  return false;
}

// n numbers from a list value (or a vec3 / colour for n = 3 / 4).
bool numbers_of(const value& v, std::size_t n, float* out) {
  if (auto x = std::get_if<vec3>(&v.v); x && n == 3) {
    out[0] = x->x, out[1] = x->y, out[2] = x->z;
    return true;
  }
  if (auto c = std::get_if<color>(&v.v); c && n == 4) {
    out[0] = c->r, out[1] = c->g, out[2] = c->b, out[3] = c->a;
    return true;
  }
  const value::list* l = v.as_list();
  if (!l || l->size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    double d = 0;
    // Text inside a list is refused even when it spells a number, so ["1", 2, 3] fails, while a
    // bool counts as 0 or 1. A failure can leave out partly filled, which is why callers pass a
    // local array.
    if (!number_of((*l)[i], d) || (*l)[i].is_text()) return false;
    out[i] = float(d);
  }
  return true;
}

// The value 0 to 15 of a hex digit in either case, or -1 for another character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes a colour, text such as "#rrggbb" or "#rrggbbaa", or a list of 3 or 4 numbers; alpha is 1
// when it is left out. out is assigned only once the whole value has converted.
bool color_of(const value& v, color& out) {
  if (auto c = std::get_if<color>(&v.v)) {
    out = *c;
    return true;
  }
  if (v.is_text()) {
    const std::string& s = v.as_text();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    // i is the offset of a digit pair, and the '#' shifts the pair by one: in "#ff8000", i = 2
    // reads "80", so ch[1] becomes 128 / 255, about 0.502.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  float f[4] = {0, 0, 0, 1};
  const value::list* l = v.as_list();
  if (!l || (l->size() != 3 && l->size() != 4) || !numbers_of(v, l->size(), f)) return false;
  out = {f[0], f[1], f[2], l->size() == 4 ? f[3] : 1.0f};
  return true;
}

// A null value, an empty object path, and text that is empty or "null" all mean that a reference
// is to be cleared.
bool is_null_ref(const value& v) {
  if (v.is_null()) return true;
  if (auto p = std::get_if<value::object_path>(&v.v)) return p->path.empty();
  return v.is_text() && (v.as_text().empty() || v.as_text() == "null");
}

// Clears the reference, or resolves the path and offers the result to r.assign, whose answer
// decides whether the write succeeded. A path that finds nothing fails and does not clear the
// reference.
bool write_ref(const ref_field& r, const value& v) {
  if (is_null_ref(v)) return r.assign(r.p, nullptr, nullptr);
  std::string path;
  if (auto p = std::get_if<value::object_path>(&v.v))
    path = p->path;
  else if (v.is_text())
    path = v.as_text();
  else
    return false;
  // "@class" names a component as well as an object: a component field takes that very component.
  if (r.of_component && path.size() > 1 && path[0] == '@' && path.find('/') == std::string::npos) {
    if (component* c = find_singleton(std::string_view(path).substr(1)); c && r.assign(r.p, nullptr, c)) return true;
  }
  // Also reached for "@class" when the field did not take the singleton component itself; the
  // field is then offered the object that holds it.
  object* o = find_object(path);
  return o && r.assign(r.p, o, nullptr);
}

// Takes whole numbers in the range of int: 3.0 and "3" give 3, true gives 1, and 2.5 fails. The
// range is tested before the cast because converting an out-of-range double to int is undefined.
bool write_scalar_int(int* p, const value& v) {
  double d = 0;
  if (!number_of(v, d) || !std::isfinite(d) || d != std::floor(d)) return false;
  if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max())) return false;
  *p = int(d);
  return true;
}

// Tries the name first and the index second. With the names idle and run, the text "run" and the
// integer 1 both set 1, while 5 fails and leaves the field alone.
bool write_enum(const enum_field& e, const value& v) {
  std::string name;
  if (auto ev = std::get_if<value::enum_value>(&v.v))
    name = ev->name;
  else if (v.is_text())
    name = v.as_text();
  if (!name.empty()) {
    for (std::size_t k = 0; k < e.names.size(); ++k) {
      if (name == e.names[k]) {
        e.set(e.p, int(k));
        return true;
      }
    }
  }
  std::int64_t index = -1;
  if (auto ev = std::get_if<value::enum_value>(&v.v))
    index = ev->index;
  else if (auto i = std::get_if<std::int64_t>(&v.v))
    index = *i;
  else if (v.is_text() && !v.as_text().empty())
    index = v.as_int(-1);
  // The -1 that index starts from, and that as_int falls back to, is refused here together with
  // indexes past the last name.
  if (index < 0 || std::size_t(index) >= e.names.size()) return false;
  e.set(e.p, int(index));
  return true;
}

// Euler angles derived from rotations, snapped to 1e-4 degrees so that 45 does not read 45.000004.
vec3 snapped_euler(vec3 e) {
  for (int i = 0; i < 3; ++i) {
    float a = std::round(e[i] * 1e4f) / 1e4f;
    // An angle of 359.99997 rounds to 360 and reads as 0. Comparing with 0 also turns -0 into
    // plain 0.
    e[i] = a == 0 || a == 360 ? 0.0f : a;
  }
  return e;
}

}  // namespace

void set_template_lookup(template_lookup fn) { g_template_lookup = fn; }

// Picks a branch at compile time for each type a field can have. Floats pass through tidy,
// rotations come out as Euler angles, references as object paths, and lists call this function
// again for each element.
value read_field(const field_ref& f) {
  return std::visit(
      [](auto&& p) -> value {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, bool*> || std::is_same_v<P, double*> || std::is_same_v<P, std::string*> ||
                      std::is_same_v<P, vec3*> || std::is_same_v<P, color*>) {
          return value(*p);
        } else if constexpr (std::is_same_v<P, int*>) {
          return value(std::int64_t{*p});
        } else if constexpr (std::is_same_v<P, float*>) {
          return value(tidy(*p));
        } else if constexpr (std::is_same_v<P, vec2*>) {
          return value(value::list{value(tidy(p->x)), value(tidy(p->y))});
        } else if constexpr (std::is_same_v<P, vec4*>) {
          return value(value::list{value(tidy(p->x)), value(tidy(p->y)), value(tidy(p->z)), value(tidy(p->w))});
        } else if constexpr (std::is_same_v<P, quat*>) {
          return value(snapped_euler(quat_to_euler(*p)));
        } else if constexpr (std::is_same_v<P, enum_field>) {
          const int i = p.get(p.p);
          const bool named = i >= 0 && std::size_t(i) < p.names.size();
          // An index outside the names reads as its decimal text, so 7 in an enum of three names
          // gives index 7 with the name "7".
          return value(value::enum_value{i, named ? std::string(p.names[std::size_t(i)]) : std::to_string(i)});
        } else if constexpr (std::is_same_v<P, ref_field>) {
          return object_value(p.target(p.p));
        } else if constexpr (std::is_same_v<P, template_ref*>) {
          return p->path.empty() ? value() : value(p->path);
        } else {
          // Lists are what remains. A new type in the field variant stops compilation here until
          // it gets a branch of its own.
          static_assert(std::is_same_v<P, list_field>);
          value::list out;
          const std::size_t n = p.size(p.p);
          out.reserve(n);
          for (std::size_t i = 0; i < n; ++i) out.push_back(read_field(p.at(p.p, i)));
          return value(std::move(out));
        }
      },
      f.f);
}

namespace {
// Counts calls to write_field, failed ones included. A list counts once for itself and once for
// each element tried, so writing three plain elements adds 4.
std::uint64_t g_field_writes = 0;
}  // namespace

std::uint64_t field_write_count() { return g_field_writes; }

// Converts v to the field's type and returns false when it does not fit. Numbers, vectors,
// rotations and colours convert in locals first, so a refused value leaves them as they were. A
// list is resized before its elements are written, so a failing element leaves it partly changed.
bool write_field(const field_ref& f, const value& v) {
  ++g_field_writes;
  return std::visit(
      [&v](auto&& p) -> bool {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, bool*>) {
          // Takes a bool, an integer where zero means false, or exactly "true" or "false". A
          // double is refused, even 1.0.
          if (auto b = std::get_if<bool>(&v.v))
            *p = *b;
          else if (auto i = std::get_if<std::int64_t>(&v.v))
            *p = *i != 0;
          else if (v.is_text() && (v.as_text() == "true" || v.as_text() == "false"))
            *p = v.as_text() == "true";
          else
            return false;
          return true;
        } else if constexpr (std::is_same_v<P, int*>) {
          return write_scalar_int(p, v);
        } else if constexpr (std::is_same_v<P, float*> || std::is_same_v<P, double*>) {
          double d = 0;
          // number_of would turn a bool into 0 or 1, so it is ruled out first; an int field does
          // accept one.
          if (std::holds_alternative<bool>(v.v) || !number_of(v, d)) return false;
          *p = static_cast<std::remove_pointer_t<P>>(d);
          return true;
        } else if constexpr (std::is_same_v<P, std::string*>) {
          if (v.is_null() || v.as_list()) return false;
          *p = v.as_text();
          return true;
        } else if constexpr (std::is_same_v<P, vec2*>) {
          // Three slots, because a value of three numbers is accepted too and loses its third: [4,
          // 5, 6] gives (4, 5).
          float x[3];
          if (numbers_of(v, 2, x)) {
            *p = {x[0], x[1]};
            return true;
          }
          if (!numbers_of(v, 3, x)) return false;
          *p = {x[0], x[1]};
          return true;
        } else if constexpr (std::is_same_v<P, vec3*>) {
          float x[3];
          if (!numbers_of(v, 3, x)) return false;
          *p = {x[0], x[1], x[2]};
          return true;
        } else if constexpr (std::is_same_v<P, vec4*>) {
          float x[4];
          if (!numbers_of(v, 4, x)) return false;
          *p = {x[0], x[1], x[2], x[3]};
          return true;
        } else if constexpr (std::is_same_v<P, quat*>) {
          // Three numbers are Euler angles, the form read_field returns; four are the quaternion's
          // x, y, z, w.
          float x[4];
          if (numbers_of(v, 3, x)) {
            *p = euler_to_quat({x[0], x[1], x[2]});
            return true;
          }
          if (!numbers_of(v, 4, x)) return false;
          // The value has w last, while the constructor is given it first. Any length above 0 is
          // scaled to 1, so [0, 0, 0, 2] ends with w = 1; length 0 has no direction to keep and is
          // refused.
          const quat q{x[3], x[0], x[1], x[2]};
          if (glm::length(q) <= 0) return false;
          *p = glm::normalize(q);
          return true;
        } else if constexpr (std::is_same_v<P, color*>) {
          return color_of(v, *p);
        } else if constexpr (std::is_same_v<P, enum_field>) {
          return write_enum(p, v);
        } else if constexpr (std::is_same_v<P, ref_field>) {
          return write_ref(p, v);
        } else if constexpr (std::is_same_v<P, template_ref*>) {
          if (is_null_ref(v)) {
            *p = {};
            return true;
          }
          if (!v.is_text() || !g_template_lookup) return false;
          // Looked up into a local, so a path without a template leaves the field's present one in
          // place.
          template_ref t = g_template_lookup(v.as_text());
          if (!t.proto) return false;
          *p = std::move(t);
          return true;
        } else {
          static_assert(std::is_same_v<P, list_field>);
          const value::list* l = v.as_list();
          if (!l) return false;
          p.resize(p.p, l->size());
          // The size is read back after resize, and the write fails before any element is touched
          // if the list did not reach the wanted length.
          bool ok = p.size(p.p) == l->size();
          for (std::size_t i = 0; ok && i < l->size(); ++i) ok = write_field(p.at(p.p, i), (*l)[i]);
          return ok;
        }
      },
      f.f);
}

// --- objects ---

namespace {

// The child of o that `part` names: "name", or "name#k" for the k-th (from 0) of the children of that
// name. An exact name wins, so that a child called "a#1" stays reachable.
object* child_by_part(const object& o, std::string_view part) {
  if (object* c = o.find_child(part)) return c;
  const std::size_t hash = part.rfind('#');
  if (hash == std::string_view::npos || hash + 1 == part.size()) return nullptr;
  std::size_t k = 0;
  const std::string_view digits = part.substr(hash + 1);
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  // The digits have to fill everything after the last '#', so "coin#" and "coin#1x" name nothing.
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return nullptr;
  const std::string_view name = part.substr(0, hash);
  for (std::size_t i = 0; i < o.child_count(); ++i) {
    object* c = o.child(i);
    // k counts down only on children whose name matches: "coin#1" passes the first coin, which
    // takes k from 1 to 0, and returns the second.
    if (c->name() == name && k-- == 0) return c;
  }
  return nullptr;
}

// The object at a "/"-separated path below `from` ("." and empty parts stay put); null when none.
object* descend(object* from, std::string_view path) {
  object* o = from;
  while (!path.empty() && o) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") o = child_by_part(*o, part);
    // npos + 1 wraps to 0, so without this break nothing would be removed and the last part would
    // be looked up again below the object it had just found.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return o;
}

// The path of o from the scene roots, with "#k" on each name that an earlier sibling shares.
std::string unique_path(const object& o) {
  std::vector<std::string> parts;
  for (const object* a = &o; a && a->parent() && a->parent()->parent(); a = a->parent()) {
    // k counts the earlier siblings of the same name, so a third "coin" is written "coin#2" and
    // the first stays plain, in line with how child_by_part counts.
    std::size_t k = 0;
    const object& p = *a->parent();
    for (std::size_t i = 0; i < p.child_count() && p.child(i) != a; ++i)
      if (p.child(i)->name() == a->name()) ++k;
    parts.push_back(k ? a->name() + "#" + std::to_string(k) : a->name());
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

}  // namespace

// Resolves "@class", "@class/child" or a path below the roots; null when nothing is found. After
// '@', the owner of a singleton component comes before a shared object of that name.
object* find_object(std::string_view path) {
  if (path.empty()) return nullptr;
  if (path[0] == '@') {
    const std::size_t slash = path.find('/');
    const std::string_view cls = path.substr(1, slash == std::string_view::npos ? path.size() : slash - 1);
    component* c = find_singleton(cls);
    object* holder = c ? c->owner() : find_shared_object(cls);
    if (!holder) return nullptr;
    if (slash == std::string_view::npos) return holder;
    const std::string_view rest = path.substr(slash + 1);
    if (rest.empty()) return holder;
    object* o = descend(holder, rest);
    // A remainder that stays put, such as ".", is no find, whereas "@class/" with nothing after
    // the slash gave the holder above.
    return o == holder ? nullptr : o;
  }
  runtime* r = runtime::current();
  if (!r) return nullptr;
  // The scene is searched first, so its objects hide persistent ones with the same path. A path
  // such as "." leads back to the root itself, which is not handed out.
  for (object* root : {&r->scene_root(), &r->persistent_root()})
    if (object* o = descend(root, path); o && o != root) return o;
  return nullptr;
}

// Gives a null value for no object, for one without a parent and for the two roots. Otherwise the
// value holds a path and no pointer, so using it later means looking the object up again.
value object_value(const object* o) {
  if (!o || !o->parent()) return {};
  if (runtime* r = runtime::current(); r && (o == &r->scene_root() || o == &r->persistent_root())) return {};
  return value(value::object_path{unique_path(*o)});
}

// --- members of one object ---

namespace {

// What a component has under the name looked for; none lets the search go on to the next
// component.
enum class member_kind { none, field, property, operation };

// Finds one member of one component by name and, while the component describes it, reads, writes or
// calls it (property getters, setters and operations are only valid during visit).
class member_visitor final : public field_visitor {
 public:
  // set needs in and call needs a, since both are dereferenced without a test. find records only
  // the kind of member and, for a field, its reference.
  enum class action { find, get, set, call };
  member_visitor(std::string_view name, action act, const value* in = nullptr, const args* a = nullptr)
      : name_(name), act_(act), in_(in), args_(a) {}

  void field(std::string_view name, const field_ref& f) override {
    // Once a member has matched, later ones of the same name in this component are passed over.
    if (kind != member_kind::none || name != name_) return;
    kind = member_kind::field;
    fref = f;
    if (act_ == action::get) out = read_field(f);
    if (act_ == action::set) ok = write_field(f, *in_);
  }
  void property(std::string_view name, function_ref<value()> get,
                const function_ref<void(const value&)>* set) override {
    if (kind != member_kind::none || name != name_) return;
    kind = member_kind::property;
    // Recorded for every action, so that access_set can tell a read-only property from a value
    // that did not fit.
    settable = set != nullptr;
    if (act_ == action::get) out = get();
    if (act_ == action::set && set) {
      (*set)(*in_);
      // A setter returns nothing; a value it cannot take is reported through refuse_arguments, so
      // an empty refused stands for success.
      ok = refused.empty();
    }
  }
  void operation(std::string_view name, function_ref<value(const args&)> fn) override {
    if (kind != member_kind::none || name != name_) return;
    kind = member_kind::operation;
    if (act_ == action::call) {
      out = fn(*args_);
      ok = refused.empty();
    }
  }
  // True for the two actions that pass a value in; reading and finding have no arguments to check.
  bool checks_arguments() const override { return act_ == action::set || act_ == action::call; }
  void refuse_arguments(std::string why) override { refused = std::move(why); }

  member_kind kind = member_kind::none;
  field_ref fref{};
  value out;
  bool ok = false;
  bool settable = false;
  std::string refused;  // why the arguments did not fit, when they did not

 private:
  std::string_view name_;
  action act_;
  const value* in_;
  const args* args_;
};

// Components of o in lookup order: `first` (when it belongs to o), then the others.
template <class F>
bool for_components(object& o, component* first, F&& fn) {
  // first is tried here only if o owns it, and the loop below skips it so that fn does not see it
  // twice. fn returns true to end the search, and the result tells whether it did.
  if (first && first->owner() == &o && fn(*first)) return true;
  for (std::size_t i = 0; i < o.component_count(); ++i) {
    component* c = o.component_at(i);
    if (c && c != first && fn(*c)) return true;
  }
  return false;
}

// dump_object dereferences what get_builtin returns for each of these, so a name added here needs
// a branch there. set_builtin uses the same list to tell built-ins from component members.
const char* const k_builtins[] = {"name",     "tag",     "layer",          "active",      "active_in_hierarchy",
                                  "position", "euler",   "local_position", "local_euler", "local_scale",
                                  "parent",   "children"};

// No result sends the caller on to the components. That differs from a result holding a null
// value, such as the parent of an object directly below the scene root.
std::optional<value> get_builtin(object& o, std::string_view n) {
  if (n == "name") return value(o.name());
  if (n == "tag") return value(o.tag());
  if (n == "layer") return value(o.layer());
  if (n == "active") return value(o.active_self());
  if (n == "active_in_hierarchy") return value(o.active_in_hierarchy());
  if (n == "position") return value(o.position());
  if (n == "euler") return value(snapped_euler(o.euler()));
  if (n == "local_position") return value(o.local_position());
  if (n == "local_euler") return value(snapped_euler(o.local_euler()));
  if (n == "local_scale") return value(o.local_scale());
  if (n == "parent") return object_value(o.parent());
  if (n == "children") {
    value::list l;
    for (std::size_t i = 0; i < o.child_count(); ++i) l.push_back(object_value(o.child(i)));
    return value(std::move(l));
  }
  return std::nullopt;
}

bool is_builtin(std::string_view n) {
  for (const char* b : k_builtins)
    if (n == b) return true;
  return false;
}

// Writes a built-in; nothing when `n` is not a built-in, false when it is read-only or the value does
// not fit.
std::optional<bool> set_builtin(object& o, std::string_view n, const value& v) {
  if (!is_builtin(n)) return std::nullopt;
  if (n == "name" || n == "tag") {
    if (!v.is_text()) return false;
    if (n == "name")
      o.set_name(v.as_text());
    else
      o.set_tag(v.as_text());
    return true;
  }
  if (n == "layer") {
    int l = 0;
    // Written to a local first, so a layer converts as an int field does ("3" gives 3) and is
    // known to lie in 0 to 31 before the object changes.
    if (!write_field(make_field_ref(l), v) || l < 0 || l > 31) return false;
    o.set_layer(l);
    return true;
  }
  if (n == "active") {
    bool a = false;
    if (!write_field(make_field_ref(a), v)) return false;
    o.set_active(a);
    return true;
  }
  if (n == "parent") {
    runtime* r = runtime::current();
    // Clearing the parent moves the object to the scene root; with no runtime there is no such
    // root and the write fails.
    object* p = is_null_ref(v) ? (r ? &r->scene_root() : nullptr) : find_object(v.as_text());
    if (!p) return false;
    // A parent below the object itself would cut the branch off the scene.
    for (object* a = p; a; a = a->parent())
      if (a == &o) return false;
    o.set_parent(p, true);
    return true;
  }
  vec3 x{};
  const bool placement =
      n == "position" || n == "euler" || n == "local_position" || n == "local_euler" || n == "local_scale";
  // active_in_hierarchy and children get this far too. They are not placements, so they are
  // refused as read-only before any conversion is tried.
  if (!placement || !write_field(make_field_ref(x), v)) return false;
  if (n == "position")
    o.set_position(x);
  else if (n == "euler")
    o.set_euler(x);
  else if (n == "local_position")
    o.set_local_position(x);
  else if (n == "local_euler")
    o.set_local_euler(x);
  else
    o.set_local_scale(x);
  return true;
}

}  // namespace

// Built-ins hide component members of the same name. The first component with the name ends the
// search whatever kind of member it is, so an operation gives no result even if a later component
// has a field called that.
std::optional<value> get_member(object& o, std::string_view name, component* first) {
  if (auto b = get_builtin(o, name)) return b;
  std::optional<value> out;
  for_components(o, first, [&](component& c) {
    member_visitor v(name, member_visitor::action::get);
    c.visit(v);
    if (v.kind == member_kind::field || v.kind == member_kind::property) out = std::move(v.out);
    return v.kind != member_kind::none;
  });
  return out;
}

// Returns false both when no component has the name and when the value was refused; access_set
// keeps the two apart in its messages.
bool set_member(object& o, std::string_view name, const value& val, component* first) {
  if (auto b = set_builtin(o, name, val)) return *b;
  bool ok = false;
  for_components(o, first, [&](component& c) {
    member_visitor v(name, member_visitor::action::set, &val);
    c.visit(v);
    ok = v.ok;
    return v.kind != member_kind::none;
  });
  return ok;
}

// Built-ins are not consulted, as none of them can be called. A field or property with this name
// ends the search without a result.
std::optional<value> call_member(object& o, std::string_view name, const args& a, component* first) {
  std::optional<value> out;
  for_components(o, first, [&](component& c) {
    member_visitor v(name, member_visitor::action::call, nullptr, &a);
    c.visit(v);
    if (v.kind == member_kind::operation) out = std::move(v.out);
    return v.kind != member_kind::none;
  });
  return out;
}

namespace {
// Collects every field, property and operation of one component.
class dump_visitor final : public field_visitor {
 public:
  explicit dump_visitor(object_dump::component_entry& e) : e_(e) {}
  void field(std::string_view name, const field_ref& f) override { e_.fields.emplace_back(name, read_field(f)); }
  void property(std::string_view name, function_ref<value()> get, const function_ref<void(const value&)>*) override {
    e_.fields.emplace_back(name, get());
  }
  // Operations are listed without being called, whereas the property getters above do run during a
  // dump.
  void operation(std::string_view name, function_ref<value(const args&)>) override { e_.operations.emplace_back(name); }

 private:
  object_dump::component_entry& e_;
};
}  // namespace

object_dump dump_object(object& o) {
  object_dump d;
  d.path = o.path();
  for (const char* b : k_builtins) d.builtins.emplace_back(b, *get_builtin(o, b));
  for (std::size_t i = 0; i < o.component_count(); ++i) {
    component* c = o.component_at(i);
    // Empty component slots are left out, so positions in the dump need not match those on the
    // object.
    if (!c) continue;
    object_dump::component_entry e;
    e.type = std::string(c->type_name());
    e.enabled = c->enabled();
    dump_visitor v(e);
    c->visit(v);
    d.components.push_back(std::move(e));
  }
  return d;
}

// --- member paths ---

namespace {

// One link of a member path; is_index tells whether index or name is the part in use.
struct step {
  bool is_index = false;
  std::string name;       // member name
  std::size_t index = 0;  // list index
};

struct parsed_path {
  object* start = nullptr;
  component* first = nullptr;  // the singleton when the path is "@class"
  std::string object_path;
  std::vector<step> steps;
};

// A path as quoted in an error line: long ones are cut.
std::string shown(std::string_view s) {
  constexpr std::size_t k_max = 120;
  return s.size() <= k_max ? std::string(s) : std::string(s.substr(0, k_max)) + "...";
}

// Splits what follows the object: ".items[2].x" gives the steps items, 2 and x, and empty text
// gives none. Each turn of the loop has to begin at '.' or '[', so "[2]x" is refused at the x.
bool parse_steps(std::string_view s, std::vector<step>& out, std::string& error) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '.') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != '.' && s[j] != '[' && s[j] != ']') ++j;
      if (j == i + 1) {
        error = "empty member name in '" + shown(s) + "'";
        return false;
      }
      out.push_back({false, std::string(s.substr(i + 1, j - i - 1)), 0});
      i = j;
    } else if (s[i] == '[') {
      // A missing ']' leaves digits empty, which fails below, so close + 1 is reached only with a
      // real position.
      const std::size_t close = s.find(']', i);
      const std::string_view digits =
          close == std::string_view::npos ? std::string_view() : s.substr(i + 1, close - i - 1);
      std::size_t index = 0;
      auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
        error = "bad index in '" + shown(s) + "'";
        return false;
      }
      out.push_back({true, {}, index});
      i = close + 1;
    } else {
      error = "bad member path '" + shown(s) + "'";
      return false;
    }
  }
  return true;
}

// Splits "PATH.member[1].x" into the object and the steps. The object path ends at the first '.' or
// '[' after its last '/' whose prefix names an object, so object names may hold dots ("map/1.2").
bool parse_path(std::string_view expr, parsed_path& out, std::string& error) {
  if (expr.empty()) {
    error = "empty path";
    return false;
  }
  // Cuts are looked for only after the last '/', so dots in the names of parent objects are not
  // taken for members.
  const std::size_t slash = expr.rfind('/');
  const std::size_t from = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t first_cut = std::string_view::npos;
  for (std::size_t i = from; i <= expr.size(); ++i) {
    if (i < expr.size() && expr[i] != '.' && expr[i] != '[') continue;
    if (i == 0) continue;
    if (first_cut == std::string_view::npos) first_cut = i;
    const std::string_view prefix = expr.substr(0, i);
    // If only "map/1.2" exists, "map/1.2.speed" tries "map/1", then "map/1.2", and leaves ".speed"
    // for parse_steps. If "map/1" exists as well, it wins and "2" is taken for a member name.
    if (object* o = find_object(prefix)) {
      out.start = o;
      out.object_path = std::string(prefix);
      if (prefix[0] == '@' && prefix.find('/') == std::string_view::npos) out.first = find_singleton(prefix.substr(1));
      return parse_steps(expr.substr(i), out.steps, error);
    }
  }
  // No prefix named an object, so the message quotes the shortest one tried, which ends at the
  // first '.' or '['.
  error = "unknown path '" + shown(expr.substr(0, first_cut)) + "'";
  return false;
}

// Where a walk along a member path has got to: an object, a field (writable), or a plain value.
struct cursor {
  object* obj = nullptr;  // set while the cursor is an object
  component* first = nullptr;
  std::optional<field_ref> field;
  value val;
  std::string where;  // the path walked so far, for messages
};

// A field is read when this is called, not when the cursor reached it, so the value is the present
// one.
value cursor_value(const cursor& c) {
  if (c.obj) return object_value(c.obj);
  if (c.field) return read_field(*c.field);
  return c.val;
}

// The object a member cursor refers to, or null.
object* follow(const cursor& c) {
  if (c.obj) return c.obj;
  if (c.field) {
    // A reference field hands over its target without going through a path. Other values have to
    // hold an object path, which is looked up; plain text is not followed.
    if (auto r = std::get_if<ref_field>(&c.field->f)) return r->target(r->p);
  }
  const value v = cursor_value(c);
  if (auto p = std::get_if<value::object_path>(&v.v)) return find_object(p->path);
  return nullptr;
}

// Moves the cursor by one step. A name step follows the cursor to an object and looks there,
// built-ins first; an index step enters a list. On failure it sets error and returns false, and
// the cursor stays where it was.
bool apply_step(cursor& c, const step& s, std::string& error) {
  if (!s.is_index) {
    object* o = follow(c);
    if (!o) {
      error = "'" + c.where + "' is not an object";
      return false;
    }
    // The preference for the "@class" component belongs to the starting object, so it is dropped
    // once the cursor stands on a member.
    component* first = c.obj ? c.first : nullptr;
    const std::string where = c.where + "." + s.name;
    if (auto b = get_builtin(*o, s.name)) {
      c = cursor{nullptr, nullptr, std::nullopt, std::move(*b), where};
      return true;
    }
    cursor next;
    next.where = where;
    member_kind kind = member_kind::none;
    for_components(*o, first, [&](component& comp) {
      member_visitor v(s.name, member_visitor::action::get);
      comp.visit(v);
      kind = v.kind;
      // The reference to a field outlives the visit and points into the component, which has to
      // stay alive until the cursor is done. A property has only the value taken during the visit,
      // so it cannot be written through the cursor.
      if (kind == member_kind::field) next.field = v.fref;
      if (kind == member_kind::property) next.val = std::move(v.out);
      return kind != member_kind::none;
    });
    if (kind == member_kind::none) {
      error = "unknown field '" + s.name + "' on '" + c.where + "'";
      return false;
    }
    if (kind == member_kind::operation) {
      error = "'" + where + "' is an operation";
      return false;
    }
    c = std::move(next);
    return true;
  }
  const std::string where = c.where + "[" + std::to_string(s.index) + "]";
  if (c.field) {
    if (auto l = std::get_if<list_field>(&c.field->f)) {
      const std::size_t n = l->size(l->p);
      if (s.index >= n) {
        error = "index out of range in '" + where + "' (length " + std::to_string(n) + ")";
        return false;
      }
      // The cursor stays on the live element instead of a copy, which is what lets access_set
      // change "items[2]" in place.
      c.field = l->at(l->p, s.index);
      c.where = where;
      return true;
    }
  }
  // Properties and built-ins such as children come here as copies, so their elements can be read
  // but have no field to write through.
  const value v = cursor_value(c);
  const value::list* l = v.as_list();
  if (!l) {
    error = "'" + c.where + "' is not a list";
    return false;
  }
  if (s.index >= l->size()) {
    error = "index out of range in '" + where + "' (length " + std::to_string(l->size()) + ")";
    return false;
  }
  value e = (*l)[s.index];
  c = cursor{nullptr, nullptr, std::nullopt, std::move(e), where};
  return true;
}

// Walks every step but the last `keep` ones.
bool walk(std::string_view expr, std::size_t keep, cursor& c, std::vector<step>& rest, std::string& error) {
  // With keep 1, "hero.items[2]" leaves c on items and puts [2] in rest; with keep 0 rest ends up
  // empty. Paths with fewer steps than keep are refused, so callers that keep one step may use
  // rest.front().
  parsed_path p;
  if (!parse_path(expr, p, error)) return false;
  if (p.steps.size() < keep) {
    error = "'" + std::string(expr) + "' names no member";
    return false;
  }
  c = cursor{p.start, p.first, std::nullopt, {}, p.object_path};
  const std::size_t n = p.steps.size() - keep;
  for (std::size_t i = 0; i < n; ++i)
    if (!apply_step(c, p.steps[i], error)) return false;
  rest.assign(p.steps.begin() + std::ptrdiff_t(n), p.steps.end());
  return true;
}

access_result fail(std::string e) {
  access_result r;
  r.error = std::move(e);
  return r;
}

access_result success(value v = {}) {
  access_result r;
  r.ok = true;
  r.v = std::move(v);
  return r;
}

// Longest member path taken, characters; and deepest nesting of len().
constexpr std::size_t k_max_path_length = 4096;
constexpr int k_max_len_nesting = 8;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Refuses paths too long to be meant; empty when the path may be walked.
std::string path_too_long(std::string_view expr) {
  // The size is tested before any parsing, and the message gives only the length, so an overlong
  // path is not echoed back.
  if (expr.size() <= k_max_path_length) return {};
  return "path of " + std::to_string(expr.size()) + " characters is longer than " + std::to_string(k_max_path_length);
}

access_result get_member_path(std::string_view expr) {
  cursor c;
  std::vector<step> rest;
  std::string error;
  if (!walk(expr, 0, c, rest, error)) return fail(std::move(error));
  return success(cursor_value(c));
}

}  // namespace

access_result access_get(std::string_view expr) {
  expr = trim(expr);
  if (auto e = path_too_long(expr); !e.empty()) return fail(e);
  // len(...) wrappers are peeled without recursion, then applied from the inside out.
  int wraps = 0;
  // More than 5 characters means something stands between the brackets, so "len()" is treated as
  // an ordinary path. "len(a)" has 6, and substr(4, 1) leaves "a".
  while (expr.size() > 5 && expr.substr(0, 4) == "len(" && expr.back() == ')') {
    // Eight wraps pass and the ninth is refused.
    if (++wraps > k_max_len_nesting) return fail("len() nested deeper than " + std::to_string(k_max_len_nesting));
    expr = trim(expr.substr(4, expr.size() - 5));
  }
  access_result r = get_member_path(expr);
  std::string label(expr);  // what the current wrap measures
  // For "len(len(hero.items))" with 3 items, the first turn gives 3 and the label
  // "len(hero.items)"; the second fails because a number is neither list nor text. The length of a
  // text counts its chars, not its letters.
  for (int i = 0; i < wraps && r.ok; ++i) {
    if (const value::list* l = r.v.as_list())
      r = success(value(std::int64_t(l->size())));
    else if (r.v.is_text())
      r = success(value(std::int64_t(r.v.as_text().size())));
    else
      r = fail("'" + label + "' is not a list");
    label = "len(" + label + ")";
  }
  return r;
}

// Walks to whatever holds the last step and writes there: a list element through its field,
// otherwise a built-in, otherwise the first component member with that name. A path that names
// only an object is refused by walk.
access_result access_set(std::string_view expr, const value& v) {
  expr = trim(expr);
  if (auto e = path_too_long(expr); !e.empty()) return fail(e);
  cursor c;
  std::vector<step> rest;
  std::string error;
  if (!walk(expr, 1, c, rest, error)) return fail(std::move(error));
  const step& last = rest.front();
  if (last.is_index) {
    cursor element = c;
    if (!apply_step(element, last, error)) return fail(std::move(error));
    // Only elements of a list field carry a field; one taken from a computed list is a copy, and
    // writing to it would not reach the object.
    if (!element.field) return fail("'" + element.where + "' cannot be set");
    if (!write_field(*element.field, v)) return fail("cannot set '" + element.where + "' to " + v.as_text());
    return success();
  }
  object* o = follow(c);
  if (!o) return fail("'" + c.where + "' is not an object");
  // As in apply_step, the singleton is preferred only while the cursor is still on the starting
  // object.
  component* first = c.obj ? c.first : nullptr;
  const std::string where = c.where + "." + last.name;
  if (auto b = set_builtin(*o, last.name, v)) {
    if (!*b) return fail("cannot set '" + where + "' to " + v.as_text());
    return success();
  }
  member_kind kind = member_kind::none;
  bool ok = false, settable = false;
  std::string refused;
  for_components(*o, first, [&](component& comp) {
    member_visitor mv(last.name, member_visitor::action::set, &v);
    comp.visit(mv);
    // Overwritten for each component tried. The search ends at the one that has the name, so
    // afterwards these values describe that component, or hold none if there was no match.
    kind = mv.kind;
    ok = mv.ok;
    settable = mv.settable;
    refused = std::move(mv.refused);
    return kind != member_kind::none;
  });
  // ok is false in all the cases below, so the specific causes are tested first and the general
  // message comes last.
  if (!refused.empty()) return fail("cannot set '" + where + "': " + refused);
  if (kind == member_kind::none) return fail("unknown field '" + last.name + "' on '" + c.where + "'");
  if (kind == member_kind::operation) return fail("'" + where + "' is an operation");
  if (kind == member_kind::property && !settable) return fail("'" + where + "' is read-only");
  if (!ok) return fail("cannot set '" + where + "' to " + v.as_text());
  return success();
}

access_result access_call(std::string_view expr, const args& a) {
  expr = trim(expr);
  if (auto e = path_too_long(expr); !e.empty()) return fail(e);
  cursor c;
  std::vector<step> rest;
  std::string error;
  if (!walk(expr, 1, c, rest, error)) return fail(std::move(error));
  const step& last = rest.front();
  // An operation is reached by name, so a path that ends in an index is refused before anything is
  // looked up.
  if (last.is_index) return fail("'" + std::string(expr) + "' names no operation");
  object* o = follow(c);
  if (!o) return fail("'" + c.where + "' is not an object");
  std::optional<value> out;
  std::string refused;
  for_components(*o, c.obj ? c.first : nullptr, [&](component& comp) {
    member_visitor v(last.name, member_visitor::action::call, nullptr, &a);
    comp.visit(v);
    if (v.kind == member_kind::operation) out = std::move(v.out);
    refused = std::move(v.refused);
    return v.kind != member_kind::none;
  });
  if (!refused.empty()) return fail("'" + c.where + "." + last.name + "': " + refused);
  // out is also empty when the name belongs to a field or property, so trying to call one is
  // reported in the same way.
  if (!out) return fail("unknown operation '" + last.name + "' on '" + c.where + "'");
  return success(std::move(*out));
}

// Walks the whole path and follows where it ends, so "hero.target" gives the object that target
// refers to, and null with a message when the reference is empty. error may be null when the
// caller does not want the reason.
object* access_object(std::string_view expr, std::string* error) {
  expr = trim(expr);
  if (auto e = path_too_long(expr); !e.empty()) {
    if (error) *error = e;
    return nullptr;
  }
  cursor c;
  std::vector<step> rest;
  std::string e;
  if (!walk(expr, 0, c, rest, e)) {
    if (error) *error = std::move(e);
    return nullptr;
  }
  object* o = follow(c);
  if (!o && error) *error = "'" + std::string(expr) + "' is not an object";
  return o;
}

}  // namespace eng
