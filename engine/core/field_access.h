#pragma once
// Generic access to scene objects by name, for the automation interface, dumps and tools: fields and
// properties read and written as values, operations called by name, and member paths such as
// "@map.ar_generated[3].position".
//
// Member lookup on an object looks at the object's own built-in members first (name, tag, layer,
// active, active_in_hierarchy, position, euler, local_position, local_euler, local_scale, parent,
// children), then at the fields, properties and operations of its components in component order; the
// first match wins. A component member named like a built-in is therefore hidden behind the built-in
// (and behind an earlier component's member of the same name). An object reached as "@class" searches
// that singleton component before its other components.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace eng {

// --- one field ---

// The field's current value: numbers, bools, texts, vec3 (vec2 as a list of 2, rotations as Euler
// degrees), colours, enumerations (index and name), object references as their path or null, template
// references as their asset path or null, lists element-wise.
value read_field(const field_ref& f);
// Writes a value into a field, converting numbers, bools and texts; vec3 from [x, y, z]; rotations from
// Euler degrees [x, y, z] or [x, y, z, w]; colours from [r, g, b(, a)] or "#rrggbb(aa)"; enumerations by
// name or index; references from an object path ("@class" too) or null; templates from an asset path;
// lists element-wise (resized to the value's length). False when the value does not fit the field.
bool write_field(const field_ref& f, const value& v);
// How many writes write_field has made so far: while it is unchanged, no field was written from outside
// its component's setters (systems that poll their components' fields can skip the poll).
std::uint64_t field_write_count();

// How a template field is set from an asset path (the app installs the asset store's template_at).
using template_lookup = template_ref (*)(std::string_view path);
void set_template_lookup(template_lookup fn);

// --- objects ---

// The object at a path from the scene roots (persistent roots too), "@class" (the object of the scene
// singleton `class`) or "@class/child/path"; null when there is none.
object* find_object(std::string_view path);
// Value of a reference to o: its path from the scene roots, or null (no object, or a scene container).
value object_value(const object* o);

// --- members of one object ---

// Reads a built-in, field or property by name; nothing when the object has no such value member.
// `first`: a component searched before the others.
std::optional<value> get_member(object& o, std::string_view name, component* first = nullptr);
// Writes a built-in, field or settable property; false when there is no such member, it is read-only,
// or the value does not fit.
bool set_member(object& o, std::string_view name, const value& v, component* first = nullptr);
// Runs an operation by name with arguments; nothing when no component has it (null when it returns
// nothing).
std::optional<value> call_member(object& o, std::string_view name, const args& a, component* first = nullptr);

// Every registered member of an object, for dumps.
struct object_dump {
  using entries = std::vector<std::pair<std::string, value>>;
  struct component_entry {
    std::string type;                     // registered type name, "?" when unregistered
    bool enabled = true;                  // the component's own enabled flag
    entries fields;                       // fields, then properties, in the order visit gives them
    std::vector<std::string> operations;  // names of its operations
  };
  std::string path;
  entries builtins;
  std::vector<component_entry> components;
};
object_dump dump_object(object& o);

// --- member paths ---

// Outcome of an access by path; `error` says what was wrong ("unknown path 'x'").
struct access_result {
  bool ok = false;
  value v;
  std::string error;
};
// Reads "PATH.member", with indexing and following ("@map.ar_generated[3].position",
// "@hero.saveTrans.position"), "len(PATH.member)" (length of a list or text), or a bare PATH (the
// object's path).
access_result access_get(std::string_view expr);
// Writes the member at the end of the path (a built-in, field, settable property or list element).
access_result access_set(std::string_view expr, const value& v);
// Runs "PATH.operation" (the operation may sit on an object reached by following).
access_result access_call(std::string_view expr, const args& a);
// The object a path or member path refers to ("ui/main", "@hero.saveTrans"); null with `error` set.
object* access_object(std::string_view expr, std::string* error = nullptr);

}  // namespace eng
