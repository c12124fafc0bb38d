#pragma once
// One description of a component's fields, properties and operations. The same `visit` serves
// template loading, the automation interface (get, set, call), messages and dumps.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"
#include "engine/core/value.h"

namespace eng {

class object;
class component;
struct field_ref;

// An enumeration field: read and written as its index, printed as its name.
struct enum_field {
  void* p;
  int (*get)(const void*);
  void (*set)(void*, int);
  std::span<const char* const> names;
};

// A ref<object> or ref<T> field.
struct ref_field {
  void* p;
  bool of_component;                              // false: a ref<object>
  object* (*target)(const void*);                 // the object referred to (a component's owner)
  component* (*target_component)(const void*);    // the component referred to, or null
  bool (*assign)(void*, object*, component*);     // set from an object (its first T) or a component
};

// A std::vector<T> field of any supported element type.
struct list_field {
  void* p;
  std::size_t (*size)(const void*);
  void (*resize)(void*, std::size_t);
  field_ref (*at)(void*, std::size_t);
};

struct field_ref {
  std::variant<bool*, int*, float*, double*, std::string*, vec2*, vec3*, vec4*, quat*, color*, enum_field, ref_field,
               template_ref*, list_field>
      f;
};

// Enumerations opt in by declaring, next to the enum, a function found by argument lookup:
//   inline std::span<const char* const> enum_names(en_game) { static const char* n[] = {...}; return n; }
template <class E>
concept named_enum = std::is_enum_v<E> && requires(E e) {
  { enum_names(e) } -> std::convertible_to<std::span<const char* const>>;
};

// The name of an enumeration value, or its number when it has none.
template <named_enum E>
std::string enum_name(E e) {
  auto n = enum_names(e);
  int i = static_cast<int>(e);
  return (i >= 0 && std::size_t(i) < n.size()) ? std::string(n[std::size_t(i)]) : std::to_string(i);
}

template <class T>
field_ref make_field_ref(T& x);

namespace detail {
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<ref<T>> : std::true_type {
  using target = T;
};

// Finds the first component of type T on an object (declared here, defined with object).
template <class T>
T* first_component(object* o);

template <class T>
ref_field make_ref_field(ref<T>& r) {
  ref_field f{};
  f.p = &r;
  f.of_component = !std::is_same_v<T, object>;
  f.target = [](const void* p) -> object* {
    T* t = static_cast<const ref<T>*>(p)->get();
    if constexpr (std::is_same_v<T, object>) {
      return t;
    } else {
      return t ? t->owner() : nullptr;
    }
  };
  f.target_component = [](const void* p) -> component* {
    if constexpr (std::is_same_v<T, object>) {
      return nullptr;
    } else {
      return static_cast<const ref<T>*>(p)->get();
    }
  };
  f.assign = [](void* p, object* o, component* c) -> bool {
    auto& rr = *static_cast<ref<T>*>(p);
    if constexpr (std::is_same_v<T, object>) {
      rr.reset(o);
      return true;
    } else {
      if (c) {
        if (T* t = dynamic_cast<T*>(c)) {
          rr.reset(t);
          return true;
        }
        return false;
      }
      if (!o) {
        rr.reset();
        return true;
      }
      T* t = first_component<T>(o);
      rr.reset(t);
      return t != nullptr;
    }
  };
  return f;
}

template <class V>
list_field make_list_field(V& v) {
  list_field f{};
  f.p = &v;
  f.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
  f.resize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
  f.at = [](void* p, std::size_t i) { return make_field_ref((*static_cast<V*>(p))[i]); };
  return f;
}

// Converts an argument to a parameter type of an operation.
template <class T>
T arg_as(const args& a, std::size_t i) {
  using D = std::decay_t<T>;
  const value v = i < a.size() ? a[i] : value{};
  if constexpr (std::is_same_v<D, bool>) {
    return v.as_bool();
  } else if constexpr (std::is_enum_v<D>) {
    if constexpr (named_enum<D>) {
      if (v.is_text()) {
        auto n = enum_names(D{});
        for (std::size_t k = 0; k < n.size(); ++k)
          if (v.as_text() == n[k]) return static_cast<D>(k);
      }
    }
    return static_cast<D>(v.as_int());
  } else if constexpr (std::is_integral_v<D>) {
    return static_cast<D>(v.as_int());
  } else if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(v.as_float());
  } else if constexpr (std::is_same_v<D, std::string>) {
    return v.as_text();
  } else if constexpr (std::is_same_v<D, vec3>) {
    return v.as_vec3();
  } else {
    static_assert(std::is_same_v<D, value>, "unsupported operation parameter");
    return v;
  }
}

// Whether `v` is a value of the kind of parameter T (a whole number for an int, in its range; a name
// or index of an enumeration; a number for a float; a text for a text); `why` says what is wrong.
template <class T>
bool arg_fits(const value& v, std::string& why) {
  using D = std::decay_t<T>;
  const auto* i = std::get_if<std::int64_t>(&v.v);
  const auto* d = std::get_if<double>(&v.v);
  // A text that spells a number in full counts as that number ("3", not "3x").
  double spelled = 0;
  if (v.is_text() && !v.as_text().empty()) {
    const std::string& t = v.as_text();
    auto r = std::from_chars(t.data(), t.data() + t.size(), spelled);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size()) d = &spelled;
  }
  auto refuse = [&](const char* want) {
    why = (v.as_list() ? std::string("a list") : "'" + v.as_text() + "'") + " is not " + want;
    return false;
  };
  if constexpr (std::is_same_v<D, bool>) {
    if (std::holds_alternative<bool>(v.v) || (i && (*i == 0 || *i == 1))) return true;
    if (v.is_text() && (v.as_text() == "true" || v.as_text() == "false")) return true;
    return refuse("true or false");
  } else if constexpr (std::is_enum_v<D>) {
    if constexpr (named_enum<D>) {
      auto n = enum_names(D{});
      std::string name = v.is_text() ? v.as_text() : "";
      std::int64_t index = i ? *i : -1;
      if (auto e = std::get_if<value::enum_value>(&v.v)) name = e->name, index = e->index;
      for (std::size_t k = 0; k < n.size(); ++k)
        if (name == n[k]) return true;
      if (index >= 0 && std::size_t(index) < n.size() && name.empty()) return true;
      why = (v.as_list() ? std::string("a list") : "'" + v.as_text() + "'") + " is not one of";
      for (std::size_t k = 0; k < n.size(); ++k) why += std::string(k ? ", " : " ") + n[k];
      return false;
    } else {
      if (i) return true;
      return refuse("a whole number");
    }
  } else if constexpr (std::is_integral_v<D>) {
    double x = 0;
    if (i)
      x = double(*i);
    else if (d && std::isfinite(*d) && *d == std::floor(*d))
      x = *d;
    else
      return refuse("a whole number");
    if (x < double(std::numeric_limits<D>::min()) || x > double(std::numeric_limits<D>::max()))
      return refuse("a whole number in range");
    return true;
  } else if constexpr (std::is_floating_point_v<D>) {
    if (i || (d && std::isfinite(*d) && std::fabs(*d) <= double(std::numeric_limits<D>::max()))) return true;
    return refuse("a finite number");
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (v.is_text() || std::holds_alternative<value::object_path>(v.v)) return true;
    return refuse("a text");
  } else if constexpr (std::is_same_v<D, vec3>) {
    if (std::holds_alternative<vec3>(v.v)) return true;
    const value::list* l = v.as_list();
    bool ok = l && l->size() == 3;
    for (std::size_t k = 0; ok && k < 3; ++k) ok = (*l)[k].is_number();
    if (ok) return true;
    return refuse("[x, y, z]");
  } else {
    return true;
  }
}

template <class P, std::size_t... I>
bool args_fit(const args& a, std::string& why, std::index_sequence<I...>) {
  constexpr std::size_t n = sizeof...(I);
  if (a.size() != n) {
    why = "takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", not " + std::to_string(a.size());
    return false;
  }
  return (arg_fits<std::tuple_element_t<I, P>>(a[I], why) && ...);
}

template <class R>
value to_value(R&& r) {
  using D = std::decay_t<R>;
  if constexpr (named_enum<D>) {
    return value(value::enum_value{static_cast<int>(r), enum_name(r)});
  } else if constexpr (std::is_enum_v<D>) {
    return value(static_cast<int>(r));
  } else if constexpr (std::is_same_v<D, value>) {
    return r;
  } else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool>) {
    return value(static_cast<std::int64_t>(r));
  } else {
    return value(std::forward<R>(r));
  }
}

template <class F>
struct callable_traits : callable_traits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct callable_traits<R (C::*)(A...) const> {
  using result = R;
  using params = std::tuple<A...>;
};
template <class C, class R, class... A>
struct callable_traits<R (C::*)(A...)> {
  using result = R;
  using params = std::tuple<A...>;
};

// Whether an operation takes the whole argument list as its one parameter.
template <class P>
struct takes_args : std::false_type {};
template <class A>
struct takes_args<std::tuple<A>> : std::is_same<std::decay_t<A>, args> {};

template <class F, std::size_t... I>
value call_with_args(F& f, const args& a, std::index_sequence<I...>) {
  using tr = callable_traits<F>;
  using P = typename tr::params;
  if constexpr (takes_args<P>::value) {
    if constexpr (std::is_void_v<typename tr::result>) {
      f(a);
      return {};
    } else {
      return to_value(f(a));
    }
  } else if constexpr (std::is_void_v<typename tr::result>) {
    f(arg_as<std::tuple_element_t<I, P>>(a, I)...);
    return {};
  } else {
    return to_value(f(arg_as<std::tuple_element_t<I, P>>(a, I)...));
  }
}
}  // namespace detail

template <class T>
field_ref make_field_ref(T& x) {
  using D = std::remove_cv_t<T>;
  if constexpr (named_enum<D>) {
    enum_field e{};
    e.p = &x;
    e.get = [](const void* p) { return static_cast<int>(*static_cast<const D*>(p)); };
    e.set = [](void* p, int i) { *static_cast<D*>(p) = static_cast<D>(i); };
    e.names = enum_names(D{});
    return {e};
  } else if constexpr (detail::is_ref<D>::value) {
    return {detail::make_ref_field(x)};
  } else if constexpr (detail::is_vector<D>::value) {
    return {detail::make_list_field(x)};
  } else {
    return {&x};
  }
}

class field_visitor {
 public:
  virtual ~field_visitor() = default;
  // A stored field: loaded from templates, copied by clones, read and written by automation.
  virtual void field(std::string_view name, const field_ref& f) = 0;
  // A computed property: a getter and, when it can be set, a setter (automation and dumps only).
  virtual void property(std::string_view name, function_ref<value()> get, const function_ref<void(const value&)>* set) {
    (void)name, (void)get, (void)set;
  }
  // An operation by name: automation `call`, and the receiver of a message of the same name.
  virtual void operation(std::string_view name, function_ref<value(const args&)> fn) { (void)name, (void)fn; }
  // Whether setters and operations run for an outside caller (automation), whose arguments must be of
  // the parameters' kinds and number; others (messages) convert what they are given.
  virtual bool checks_arguments() const { return false; }
  // Told instead of running a setter or an operation whose arguments do not fit.
  virtual void refuse_arguments(std::string why) { (void)why; }

  template <class T>
  void operator()(std::string_view name, T& x) {
    field(name, make_field_ref(x));
  }
  // prop("currentStage", [&]{ return currentStage(); }, [&](int v){ set_currentStage(v); })
  template <class G>
  void prop(std::string_view name, G get) {
    auto g = [&]() { return detail::to_value(get()); };
    property(name, g, nullptr);
  }
  template <class G, class S>
  void prop(std::string_view name, G get, S set) {
    auto g = [&]() { return detail::to_value(get()); };
    auto s = [&](const value& v) {
      using P = std::tuple_element_t<0, typename detail::callable_traits<S>::params>;
      if (std::string why; checks_arguments() && !detail::arg_fits<P>(v, why)) return refuse_arguments(why);
      set(detail::arg_as<P>(args{v}, 0));
    };
    function_ref<void(const value&)> sr(s);
    property(name, g, &sr);
  }
  // op("changeStage", [this](int s) { changeStage(s); }): parameters convert from the arguments.
  template <class F>
  void op(std::string_view name, F fn) {
    auto call = [&](const args& a) {
      using P = typename detail::callable_traits<F>::params;
      constexpr auto seq = std::make_index_sequence<std::tuple_size_v<P>>{};
      if constexpr (!detail::takes_args<P>::value) {
        if (std::string why; checks_arguments() && !detail::args_fit<P>(a, why, seq)) {
          refuse_arguments(why);
          return value{};
        }
      }
      return detail::call_with_args(fn, a, seq);
    };
    operation(name, call);
  }
};

}  // namespace eng
