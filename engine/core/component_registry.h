#pragma once
// Registered component types: made by name when templates load, cloned with their objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"

namespace eng {

struct component_type {
  std::string name;
  std::type_index type;
  std::unique_ptr<component> (*make)();
  std::unique_ptr<component> (*clone)(const component&);
  // Whether the type has its own on_frame / on_physics_step; the frame loop calls only those that do.
  bool frame_hook = true;
  bool physics_hook = true;
};

namespace detail {
// True when T (or a base between it and component) declares on_frame / on_physics_step: the member
// pointer's class is then not component itself.
template <class T>
constexpr bool has_frame_hook = !std::is_same_v<decltype(&T::on_frame), void (component::*)()>;
template <class T>
constexpr bool has_physics_hook = !std::is_same_v<decltype(&T::on_physics_step), void (component::*)()>;
}  // namespace detail

class component_registry {
 public:
  static component_registry& get();
  void add(component_type t);
  const component_type* find(std::string_view name) const;
  const component_type* find(std::type_index t) const;
  std::vector<std::string> names() const;

 private:
  std::vector<std::unique_ptr<component_type>> types_;
};

template <class T>
struct register_component {
  explicit register_component(const char* name) {
    component_registry::get().add(component_type{
        name, typeid(T), []() -> std::unique_ptr<component> { return std::make_unique<T>(); },
        [](const component& c) -> std::unique_ptr<component> { return std::make_unique<T>(static_cast<const T&>(c)); },
        detail::has_frame_hook<T>, detail::has_physics_hook<T>});
  }
};

}  // namespace eng

// Registers a component type under its class name; put it in the type's .cpp file.
#define BD_REGISTER_COMPONENT(T) static const ::eng::register_component<T> bd_registered_##T(#T)
// Registers under another name (for types inside a namespace).
#define BD_REGISTER_COMPONENT_AS(T, NAME, ID) static const ::eng::register_component<T> bd_registered_##ID(NAME)
