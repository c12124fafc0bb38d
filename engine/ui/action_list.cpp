/*
 * Runs the text actions that UI elements carry. For each text, run_actions() has parse_action()
 * split it into target, operation and argument, has resolve_action_target() find the object, and
 * then calls the operation on it. A failure at any of these stages is logged with the path of the
 * calling object, and the loop goes on to the next text.
 */
#include "engine/ui/action_list.h"

#include <cctype>
#include <charconv>

#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"

namespace eng {

namespace {

// The casts are needed because std::isspace is undefined for negative char values, which bytes of
// UTF-8 text can be.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

value parse_arg(std::string_view a) {
  if (a.size() >= 2 && a.front() == '"' && a.back() == '"') return value(std::string(a.substr(1, a.size() - 2)));
  if (a == "true") return value(true);
  if (a == "false") return value(false);
  // A number must use up the whole text: 1.5 stops the integer parse at the dot and becomes a
  // double, while 12px fails both parses and stays text. An integer too large for 64 bits also
  // falls through to double.
  std::int64_t i = 0;
  if (auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), i); ec == std::errc() && p == a.data() + a.size())
    return value(i);
  double d = 0;
  if (auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), d); ec == std::errc() && p == a.data() + a.size())
    return value(d);
  return value(std::string(a));
}

}  // namespace

bool parse_action(std::string_view text, ui_action& out, std::string* error) {
  text = trim(text);
  const std::size_t sp = text.find_first_of(" \t");
  const std::string_view head = text.substr(0, sp);
  // The search covers only the part before the first blank, so dots inside the argument do not
  // move the split.
  const std::size_t dot = head.rfind('.');
  // "./x.op" has its target's own dots; an operation name follows the last one and is not empty.
  if (dot == std::string_view::npos || dot + 1 >= head.size() ||
      head.substr(dot + 1).find('/') != std::string_view::npos) {
    if (error) *error = "an action is TARGET.operation [ARG]";
    return false;
  }
  // A leading dot is the short form for the element itself: ".close" gives target "." and
  // operation "close".
  out.target = std::string(dot == 0 ? std::string_view(".") : head.substr(0, dot));
  out.operation = std::string(head.substr(dot + 1));
  out.arg.reset();
  if (sp != std::string_view::npos) {
    const std::string_view a = trim(text.substr(sp));
    if (!a.empty()) out.arg = parse_arg(a);
  }
  return true;
}

object* resolve_action_target(std::string_view target, object* self) {
  if (target == ".") return self;
  if (target.starts_with("./") || target.starts_with("../")) {
    object* o = self;
    // Takes one name per turn: "../door" goes to the parent, then to its child "door". A missing
    // parent or child makes o null, which ends the walk and is the result.
    while (o && !target.empty()) {
      const std::size_t slash = target.find('/');
      const std::string_view name = target.substr(0, slash);
      if (name == "..")
        o = o->parent();
      else if (name != ".")
        o = o->find_child(name);
      if (slash == std::string_view::npos) break;
      target.remove_prefix(slash + 1);
    }
    return o;
  }
  return find_object(target);
}

void run_actions(const std::vector<std::string>& actions, object* self, const value* caller_arg) {
  const std::string where = self ? self->path() : std::string("?");
  for (const std::string& text : actions) {
    ui_action a;
    std::string err;
    if (!parse_action(text, a, &err)) {
      log("ui", where, ": action '", text, "': ", err);
      continue;
    }
    object* o = resolve_action_target(a.target, self);
    if (!o) {
      log("ui", where, ": action '", text, "': no object at '", a.target, "'");
      continue;
    }
    args av;
    if (a.arg)
      av.push_back(*a.arg);
    else if (caller_arg)
      av.push_back(*caller_arg);
    // Only a bare "@class" names a singleton component to pass along with its object;
    // "@class/child" ends at another object, so first stays null.
    component* first = a.target.starts_with("@") && a.target.find('/') == std::string::npos
                           ? find_singleton(a.target.substr(1))
                           : nullptr;
    // Component operations are tried first, so a component's own set_active wins over the
    // object's. The object's one, given no argument, activates.
    if (call_member(*o, a.operation, av, first)) continue;
    if (a.operation == "set_active") {
      o->set_active(av.empty() ? true : av[0].as_bool());
      continue;
    }
    log("ui", where, ": action '", text, "': '", o->path(), "' has no operation '", a.operation, "'");
  }
}

}  // namespace eng
