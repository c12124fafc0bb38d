#pragma once
// Render layers by name, for scene data that names a layer ("ui_3d") rather than numbering it.
#include <charconv>
#include <string_view>

#include "src/world/layers.h"

namespace garage_layers {

inline constexpr int ui_3d = 14;  // the garage's turning models, drawn over the UI by their own camera

// The layer of a name ("Default", "ui_3d", the course's layers, or a number 0..31); -1 for none.
inline int by_name(std::string_view name) {
  struct named {
    std::string_view name;
    int layer;
  };
  static constexpr named known[] = {{"Default", 0},
                                    {"ui_3d", ui_3d},
                                    {"ground", world_layers::ground},
                                    {"blocks", world_layers::blocks},
                                    {"walls", world_layers::walls},
                                    {"triggers", world_layers::triggers},
                                    {"deco", world_layers::deco}};
  for (const named& k : known)
    if (k.name == name) return k.layer;
  int n = -1;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  return ec == std::errc() && end == name.data() + name.size() && n >= 0 && n < 32 ? n : -1;
}

}  // namespace garage_layers
