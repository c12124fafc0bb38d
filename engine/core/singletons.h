#pragma once
// Scene singletons by class name, so that tools and the automation interface can reach
// `@game`, `@hero`, `@map` the way the game reaches them through their `instance` fields.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace eng {

// Records c as the instance of class `cls` (null clears it). A singleton's on_create calls this.
void set_singleton(std::string_view cls, component* c);
// The live instance of `cls`, or null.
component* find_singleton(std::string_view cls);
// Names of every class with a live instance.
std::vector<std::string> singleton_names();
// A maker for `cls`, run by find_singleton when there is no live instance: a component that a scene
// carries only when asked for comes into being on first use. The maker may return null.
using singleton_maker = component* (*)();
void set_singleton_maker(std::string_view cls, singleton_maker make);

}  // namespace eng
