// Templates and scenes from JSON files.
//
// A template file is one object:
//   {"name": "block", "tag": "block", "layer": 8, "active": true,
//    "position": [0, 0, 0], "euler": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "box_collider", "size": [1, 1, 1]}],
//    "children": [ ...objects... ]}
// An object may instead start from another template: {"template": "ef/wave", "name": ..., "position": ...}.
// A scene file is {"objects": [ ...root objects... ]}.
// Field values: numbers, booleans, texts, [x, y, z] vectors, Euler degrees for rotations, [r, g, b(, a)]
// or "#rrggbb" colours, enumeration names, asset paths for templates, and for references to objects or
// components in the same file a path of child names from the file's root ("." is the root itself; in a
// scene the path starts with a root object's name).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace eng {

using json = nlohmann::json;

namespace {

// Turns JSON text into object trees: templates are kept as cached prototypes, scenes are handed
// over to a live root. The text is depth-checked and parsed, then file_loader builds the whole
// tree and queues each component with its JSON, and only then do two visitor passes fill the
// fields, so a reference may point at something that appears later in the file. Loading re-enters
// itself, because an object or a field can name another template; the shared cache holds finished,
// failed and in-progress paths to stop repeats and cycles. Problems are gathered as texts, and
// loading goes on past a bad field.
struct template_cache {
  // Owns the prototype trees. load_template hands out raw pointers into this map, so they last
  // only until the entry is cleared.
  std::map<std::string, std::unique_ptr<object>, std::less<>> loaded;
  // Paths that gave no tree. They are remembered so that a template asked for many times is read
  // and logged once.
  std::set<std::string, std::less<>> failed;
  std::set<std::string, std::less<>> loading;  // guards against templates that contain themselves
};

// The function-local static is built on first use, so callers do not depend on the initialisation
// order of other globals.
template_cache& cache() {
  static template_cache c;
  return c;
}

// The suffix is appended, not swapped in: "map/2.3" has to become "map/2.3.json", and replacing an
// extension would lose the ".3".
std::string template_file(std::string_view path) { return std::string(path) + ".json"; }

// One file being read: the objects it made, and the problems found, each naming file and field.
class file_loader {
 public:
  explicit file_loader(std::string file) : file_(std::move(file)) {}

  std::unique_ptr<object> object_from(const json& j, const std::string& where);
  // Resolves references once every object of the file exists.
  void resolve(object* root_for_paths, bool scene);
  std::vector<std::string> errors;

 private:
  // A component already attached to its object but still without its file values. The pointer
  // stays good because the object owns the component and moving the object's unique_ptr does not
  // move the object.
  struct pending_component {
    component* c;
    // Points into the parsed JSON, so that document must stay alive and unchanged until resolve
    // has run.
    const json* fields;
    std::string where;
  };
  // Example of a finished message: "map/2.3.json: block/cap [box_collider] field 'size': expected
  // [x, y, z]". The part up to the first colon is file_, the rest comes from the caller.
  void error(const std::string& where, const std::string& what) { errors.push_back(file_ + ": " + where + ": " + what); }
  void apply_placement(object& o, const json& j, const std::string& where);
  std::string file_;
  std::vector<pending_component> pending_;
  friend class json_field_visitor;
};

// A whole number that fits in [lo, hi] (unsigned JSON numbers above 2^63 included).
bool read_whole(const json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  // The unsigned case goes first because the library's is_number_integer is also true for unsigned
  // values. Without the check, 18446744073709551615 would turn into -1 and could pass the range
  // test.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return false;
    out = std::int64_t(u);
  } else if (j.is_number_integer()) {
    out = j.get<std::int64_t>();
  } else {
    return false;
  }
  // out has been written even when the range test fails (layer 32 leaves 32 in it), so use it only
  // after a true result.
  return out >= lo && out <= hi;
}

// A number that a float holds without overflowing to an infinity.
bool read_float(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // The range is tested on the double before the cast, since converting a value a float cannot
  // represent is undefined. 1e39 is refused here, while a tiny 1e-60 passes and becomes 0.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

// Writes n floats in a row from out; callers pass the address of x and rely on y, z and w
// following it.
bool read_vec(const json& j, int n, float* out) {
  // The length must match exactly and is tested before anything is written, which read_color
  // relies on.
  if (!j.is_array() || int(j.size()) != n) return false;
  for (int i = 0; i < n; ++i)
    if (!read_float(j[std::size_t(i)], out[i])) return false;
  return true;
}

bool read_color(const json& j, color& c) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 255, so a text of seven characters gives an opaque colour.
    unsigned v[4] = {0, 0, 0, 255};
    // Each pass reads two hex digits. "#ff8000" has (7 - 1) / 2 = 3 pairs at offsets 1, 3 and 5:
    // 255, 128 and 0, which become 1, about 0.502 and 0. Nine characters give a fourth pair for
    // alpha.
    for (std::size_t k = 0; k < (s.size() - 1) / 2; ++k) {
      try {
        v[k] = unsigned(std::stoul(s.substr(1 + 2 * k, 2), nullptr, 16));
      } catch (...) {
        return false;
      }
    }
    c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
  }
  float f[4] = {1, 1, 1, 1};
  // A list of four fails the first call on its length with f untouched, then the second call fills
  // it. A list of three leaves f[3] at 1. The numbers are taken as they are, without scaling or
  // clamping.
  if (read_vec(j, 3, f) || read_vec(j, 4, f)) {
    c = {f[0], f[1], f[2], f[3]};
    return true;
  }
  return false;
}

// Writes JSON values into the fields a component describes. Pass 1 sets plain values; pass 2 sets
// references, once the whole file exists.
class json_field_visitor final : public field_visitor {
 public:
  json_field_visitor(file_loader& l, const json& fields, std::string where, int pass, object* root, bool scene)
      : l_(l), fields_(fields), where_(std::move(where)), pass_(pass), root_(root), scene_(scene) {}

  // Called back by the component's visit, once for each field it describes. The component drives
  // the loop, not the JSON, so a field the file leaves out keeps the value the component was made
  // with.
  void field(std::string_view name, const field_ref& f) override {
    // Recorded before the lookup: resolve compares this set with the keys in the file to find
    // names the component does not know.
    seen.insert(std::string(name));
    auto it = fields_.find(std::string(name));
    if (it == fields_.end()) return;
    assign(std::string(name), f, *it);
  }
  std::set<std::string> seen;

 private:
  void bad(const std::string& name, const std::string& what) { l_.error(where_ + " field '" + name + "'", what); }

  // Paths start at the file's own root. Null means that nothing was found, or that a scene path
  // led to the temporary holder; the caller reports both as a missing object.
  object* resolve_path(const std::string& path) {
    if (!root_) return nullptr;
    object* o = root_->find(path);
    // In a scene the holder of the root objects is not itself a target.
    return scene_ && o == root_ ? nullptr : o;
  }

  void assign(const std::string& name, const field_ref& f, const json& j) {
    const bool is_ref = std::holds_alternative<ref_field>(f.f);
    // Lists come before the pass test below because they are needed in both passes: pass 1 sizes
    // the list and fills plain elements, pass 2 goes through it again for elements that are
    // references.
    if (auto l = std::get_if<list_field>(&f.f)) {
      if (!j.is_array()) {
        // Reported in pass 1 only, otherwise the same fault in the file would be listed twice.
        if (pass_ == 1) bad(name, "expected a list");
        return;
      }
      if (pass_ == 1) l->resize(l->p, j.size());
      // If the list did not take the wanted length, no element is touched, so at() is never asked
      // for an index past its end.
      if (l->size(l->p) != j.size()) return;
      // Each element is assigned as a field of its own, so a message names the exact place, such
      // as "points[2]", and lists inside lists work by the same recursion.
      for (std::size_t i = 0; i < j.size(); ++i) assign(name + "[" + std::to_string(i) + "]", l->at(l->p, i), j[i]);
      return;
    }
    // Lets plain values through in pass 1 and references in pass 2, so each value is written, and
    // each problem reported, once.
    if ((pass_ == 2) != is_ref) return;
    // The alternatives hold pointers into the component, so writing through p changes the
    // component itself. A return inside the lambda ends only this one field.
    std::visit(
        [&](auto&& p) {
          using P = std::decay_t<decltype(p)>;
          if constexpr (std::is_same_v<P, bool*>) {
            std::int64_t i = 0;
            // 0 and 1 are accepted for booleans too; 2 or 1.0 is refused.
            if (j.is_boolean()) *p = j.get<bool>();
            else if (read_whole(j, 0, 1, i)) *p = i != 0;
            else bad(name, "expected true or false");
          } else if constexpr (std::is_same_v<P, int*>) {
            std::int64_t i = 0;
            if (read_whole(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i)) *p = int(i);
            else if (j.is_number_integer()) bad(name, "whole number out of range");
            else bad(name, "expected a whole number");
          } else if constexpr (std::is_same_v<P, float*>) {
            if (!read_float(j, *p)) bad(name, j.is_number() ? "number out of range" : "expected a number");
          } else if constexpr (std::is_same_v<P, double*>) {
            if (j.is_number() && std::isfinite(j.get<double>())) *p = j.get<double>();
            else bad(name, "expected a number");
          } else if constexpr (std::is_same_v<P, std::string*>) {
            if (j.is_string()) *p = j.get<std::string>();
            else bad(name, "expected a text");
          } else if constexpr (std::is_same_v<P, vec2*>) {
            if (!read_vec(j, 2, &p->x)) bad(name, "expected [x, y]");
          } else if constexpr (std::is_same_v<P, vec3*>) {
            if (!read_vec(j, 3, &p->x)) bad(name, "expected [x, y, z]");
          } else if constexpr (std::is_same_v<P, vec4*>) {
            if (!read_vec(j, 4, &p->x)) bad(name, "expected [x, y, z, w]");
          } else if constexpr (std::is_same_v<P, quat*>) {
            vec3 e;
            // Read into a separate vector first, so a bad list leaves the component's rotation as
            // it was.
            if (read_vec(j, 3, &e.x)) *p = euler_to_quat(e);
            else bad(name, "expected Euler degrees [x, y, z]");
          } else if constexpr (std::is_same_v<P, color*>) {
            if (!read_color(j, *p)) bad(name, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
          } else if constexpr (std::is_same_v<P, enum_field>) {
            if (j.is_string()) {
              const std::string s = j.get<std::string>();
              for (std::size_t k = 0; k < p.names.size(); ++k) {
                if (s == p.names[k]) {
                  // The position in names is the value that gets stored, so the order of the names
                  // must follow the numbering of the enumeration from 0. With three names, the
                  // third name and the number 2 set the same value, and 3 is reported as out of
                  // range 0..2.
                  p.set(p.p, int(k));
                  return;
                }
              }
              bad(name, "unknown value '" + s + "'");
            } else if (std::int64_t i = 0; read_whole(j, 0, std::int64_t(p.names.size()) - 1, i)) {
              p.set(p.p, int(i));
            } else if (j.is_number_integer()) {
              bad(name, "value " + j.dump() + " out of range 0.." + std::to_string(p.names.size() - 1));
            } else {
              bad(name, "expected a name");
            }
          } else if constexpr (std::is_same_v<P, ref_field>) {
            // An explicit null clears the reference; leaving the field out keeps what the
            // component already had.
            if (j.is_null()) {
              p.assign(p.p, nullptr, nullptr);
              return;
            }
            if (!j.is_string()) {
              bad(name, "expected a path");
              return;
            }
            object* target = resolve_path(j.get<std::string>());
            if (!target) {
              bad(name, "no object at path '" + j.get<std::string>() + "'");
            } else if (!p.assign(p.p, target, nullptr)) {
              bad(name, "the object at '" + j.get<std::string>() + "' has no component of the field's type");
            }
          } else if constexpr (std::is_same_v<P, template_ref*>) {
            if (j.is_null()) {
              *p = {};
              return;
            }
            if (!j.is_string()) {
              bad(name, "expected a template path");
              return;
            }
            // May load another file in the middle of this one. That load uses its own file_loader,
            // so the queue being walked here is not disturbed. A template naming itself gets a
            // null proto, because its path is still in the loading set.
            const std::string path = j.get<std::string>();
            *p = template_at(path);
            if (!p->proto) bad(name, "no template at '" + path + "'");
          } else {
            // Reached by a field kind that has no branch above: a kind newly added to the variant
            // still compiles and shows up as a reported problem.
            bad(name, "unsupported field kind");
          }
        },
        f.f);
  }

  file_loader& l_;
  const json& fields_;
  std::string where_;
  int pass_;
  object* root_;
  bool scene_;
};

// Changes only what the file states, which is what lets an instance of a template override its
// position and keep the template's name, layer or scale. A value of the wrong type is reported and
// the earlier one stays.
void file_loader::apply_placement(object& o, const json& j, const std::string& where) {
  // "components", "children" and "template" are handled by object_from; they are listed so that
  // they do not count as unknown keys.
  static const std::set<std::string> known = {"name", "tag", "layer", "active", "position", "euler", "scale",
                                              "components", "children", "template"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) error(where, "unknown key '" + it.key() + "'");
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) o.set_name(it->get<std::string>());
    else error(where, "'name' must be a text");
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (it->is_string()) o.set_tag(it->get<std::string>());
    else error(where, "'tag' must be a text");
  }
  if (auto it = j.find("layer"); it != j.end()) {
    std::int64_t layer = 0;
    if (read_whole(*it, 0, 31, layer)) o.set_layer(int(layer));
    else error(where, "'layer' must be a whole number 0..31");
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean()) o.set_active(it->get<bool>());
    else error(where, "'active' must be true or false");
  }
  // Shared by the three reads below; a setter runs only after all three numbers were read, so
  // leftovers from an earlier key are never applied.
  vec3 v;
  if (auto it = j.find("position"); it != j.end()) {
    if (read_vec(*it, 3, &v.x)) o.set_local_position(v);
    else error(where, "'position' must be [x, y, z]");
  }
  if (auto it = j.find("euler"); it != j.end()) {
    if (read_vec(*it, 3, &v.x)) o.set_local_euler(v);
    else error(where, "'euler' must be [x, y, z] degrees");
  }
  if (auto it = j.find("scale"); it != j.end()) {
    if (read_vec(*it, 3, &v.x)) o.set_local_scale(v);
    else if (float f = 0; read_float(*it, f)) o.set_local_scale(vec3(f));
    else error(where, "'scale' must be [x, y, z] or a number");
  }
}

// Builds one object and, by recursion, its children. The null returns all come before a component
// is queued, so pending_ never points into an object that was dropped.
std::unique_ptr<object> file_loader::object_from(const json& j, const std::string& parent_where) {
  if (!j.is_object()) {
    error(parent_where, "an object must be a JSON object");
    return nullptr;
  }
  std::unique_ptr<object> o;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) {
      error(parent_where, "'template' must be a template path");
      return nullptr;
    }
    const object* proto = load_template(t->get<std::string>());
    if (!proto) {
      error(parent_where, "no template at '" + t->get<std::string>() + "'");
      return nullptr;
    }
    // A copy, since the cached prototype is shared. The clone's own components are not queued
    // again: their fields were set when the template was loaded.
    o = proto->clone_tree();
  } else {
    o = std::make_unique<object>("object");
  }
  // Worked out before apply_placement, whose messages need it. An unnamed instance is reported
  // under its template's name, and a child "cap" of "block" as "block/cap".
  const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : o->name();
  const std::string where = parent_where.empty() ? name : parent_where + "/" + name;
  apply_placement(*o, j, where);

  if (auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) {
      error(where, "'components' must be a list");
    } else {
      for (const json& cj : *comps) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          error(where, "a component needs a \"type\"");
          // Only the faulty component is left out; the others in the list and the object itself
          // are still made.
          continue;
        }
        const std::string type = cj["type"].get<std::string>();
        const component_type* t = component_registry::get().find(type);
        if (!t) {
          error(where, "unknown component type '" + type + "'");
          continue;
        }
        // Made with its default values and attached at once; the fields wait for resolve because a
        // reference may name an object that has not been built yet.
        std::unique_ptr<component> c = t->make();
        component* raw = o->add_component(std::move(c));
        pending_.push_back({raw, &cj, where + " [" + type + "]"});
      }
    }
  }
  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) {
      error(where, "'children' must be a list");
    } else {
      for (const json& kj : *kids)
        if (auto k = object_from(kj, where)) o->adopt(std::move(k));
    }
  }
  return o;
}

// Call it once, after the whole tree is joined under root, since paths are looked up from there.
// Pass 1 finishes for every component before pass 2 starts.
void file_loader::resolve(object* root, bool scene) {
  for (int pass = 1; pass <= 2; ++pass) {
    for (auto& p : pending_) {
      json_field_visitor v(*this, *p.fields, p.where, pass, root, scene);
      p.c->visit(v);
      if (pass == 1) {
        // Checked in pass 1 only, as both passes see the same names. "type" is skipped because
        // object_from has already used it to choose the component.
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it)
          if (it.key() != "type" && !v.seen.count(it.key())) error(p.where, "unknown field '" + it.key() + "'");
      }
    }
  }
  pending_.clear();
}

// Deepest nesting of lists and objects in JSON text (brackets inside strings do not count); stops
// counting past `limit`.
int json_depth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the character after a backslash, so an escaped quote does not end the string and
      // brackets after it are still ignored.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // With a limit of 200, the 201st open bracket returns 201 at once, and exactly 200 levels
      // pass.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<json> parse_text(const std::string& rel, std::string_view text, std::vector<std::string>& errors);

// An empty result comes with exactly one added error, either from here or from parse_text; a
// parsed result adds none.
std::optional<json> parse_file(const std::string& rel, std::vector<std::string>& errors) {
  auto text = read_text_asset(rel);
  if (!text) {
    errors.push_back(rel + ": cannot be read");
    return std::nullopt;
  }
  return parse_text(rel, *text, errors);
}

std::optional<json> parse_text(const std::string& rel, std::string_view text, std::vector<std::string>& errors) {
  // The loader walks a tree by recursion: a file nested without end must not exhaust the stack.
  if (json_depth(text, k_max_json_depth) > k_max_json_depth) {
    errors.push_back(rel + ": nested deeper than " + std::to_string(k_max_json_depth) + " levels");
    return std::nullopt;
  }
  // With exceptions switched off, a syntax error comes back as a discarded value, which is tested
  // next.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    errors.push_back(rel + ": not valid JSON");
    return std::nullopt;
  }
  return j;
}

// Reads a template file into a tree; errors are collected, the tree is returned when the JSON parsed.
std::unique_ptr<object> read_template(const std::string& path, std::vector<std::string>& errors) {
  const std::string rel = template_file(path);
  auto j = parse_file(rel, errors);
  if (!j) return nullptr;
  file_loader l(rel);
  auto root = l.object_from(*j, "");
  // The root is null when the JSON is not an object or its base template failed. References are
  // resolved here while both the loader and the JSON it points into are alive.
  if (root) l.resolve(root.get(), false);
  errors.insert(errors.end(), l.errors.begin(), l.errors.end());
  return root;
}

}  // namespace

const object* load_template(std::string_view path) {
  auto& c = cache();
  if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second.get();
  // Fails without another log line; the path is tried again only after clear_template_cache.
  if (c.failed.count(path)) return nullptr;
  // Reached when the file being read leads back to its own path, directly or through other
  // templates. Without this test the load would recurse without end.
  if (c.loading.count(path)) {
    log("assets", template_file(path), ": the template contains itself");
    return nullptr;
  }
  const std::string key(path);
  // Must be set before the read, because read_template can come back into this function for nested
  // templates.
  c.loading.insert(key);
  std::vector<std::string> errors;
  auto root = read_template(key, errors);
  c.loading.erase(key);
  for (auto& e : errors) log("assets", e);
  // Only a missing tree counts as failure. A template with a bad field is logged, cached and
  // returned with its other values in place.
  if (!root) {
    c.failed.insert(key);
    return nullptr;
  }
  const object* raw = root.get();
  c.loaded.emplace(key, std::move(root));
  return raw;
}

template_ref template_at(std::string_view path) { return template_ref{std::string(path), load_template(path)}; }

bool template_exists(std::string_view path) { return asset_exists(template_file(path)); }

// Frees the prototypes, so pointers obtained from load_template must not be used afterwards. The
// loading set is left alone, since each load removes its own key.
void clear_template_cache() {
  auto& c = cache();
  c.loaded.clear();
  c.failed.clear();
}

// Makes the same checks that build_scene makes before building. True therefore does not promise
// that the objects and fields inside are free of errors.
bool scene_loadable(const std::string& name) {
  const std::string rel = "scenes/" + name + ".json";
  std::vector<std::string> errors;
  auto j = parse_file(rel, errors);
  for (auto& e : errors) log("assets", e);
  if (!j) return false;
  if (j->is_object() && j->contains("objects") && (*j)["objects"].is_array()) return true;
  log("assets", rel, ": a scene needs an \"objects\" list");
  return false;
}

// On false, scene_root has not been touched. Problems inside single objects are logged, the rest
// of the scene is still added, and the result is true.
bool build_scene(const std::string& name, object& scene_root) {
  const std::string rel = "scenes/" + name + ".json";
  std::vector<std::string> errors;
  auto j = parse_file(rel, errors);
  if (!j || !j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
    for (auto& e : errors) log("assets", e);
    if (j) log("assets", rel, ": a scene needs an \"objects\" list");
    return false;
  }
  // Build detached under a holder so that references resolve before anything goes live.
  file_loader l(rel);
  auto holder = std::make_unique<object>("(scene)");
  for (const json& oj : (*j)["objects"])
    if (auto o = l.object_from(oj, "")) holder->adopt(std::move(o));
  l.resolve(holder.get(), true);
  for (auto& e : l.errors) log("assets", e);
  // Takes the first child until none is left, so the root objects go over in file order. Ownership
  // moves but the objects stay where they are, so the references set by resolve remain valid.
  while (holder->child_count()) {
    auto o = holder->release_child(holder->child(0));
    scene_root.adopt(std::move(o));
  }
  return true;
}

std::vector<std::string> check_asset_file(const std::string& rel) {
  auto text = read_text_asset(rel);
  if (!text) return {rel + ": cannot be read"};
  return check_asset_text(rel, *text);
}

// The tree is built only to collect errors and is dropped on return. Templates named inside it do
// go through load_template and stay in the cache.
std::vector<std::string> check_asset_text(const std::string& rel, std::string_view text) {
  std::vector<std::string> errors;
  // Nested templates report their own problems through the log; the check loads them separately.
  auto j = parse_text(rel, text, errors);
  if (!j) return errors;
  file_loader l(rel);
  // Searching at position 0 only makes this a prefix test: "scenes/game.json" is checked as a
  // scene, "map/2.3.json" as a template.
  if (rel.rfind("scenes/", 0) == 0) {
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
      errors.push_back(rel + ": a scene needs an \"objects\" list");
      return errors;
    }
    auto holder = std::make_unique<object>("(scene)");
    for (const json& oj : (*j)["objects"])
      if (auto o = l.object_from(oj, "")) holder->adopt(std::move(o));
    l.resolve(holder.get(), true);
  } else {
    auto root = l.object_from(*j, "");
    if (root) l.resolve(root.get(), false);
  }
  errors.insert(errors.end(), l.errors.begin(), l.errors.end());
  return errors;
}

}  // namespace eng
