#pragma once
// A reference to a template loaded by asset path ("map/2.3", "skin/7", "ef/wave").
#include <string>

namespace eng {

class object;

struct template_ref {
  std::string path;              // asset path without extension; empty for none
  const object* proto = nullptr;  // the loaded template tree, owned by the asset store

  explicit operator bool() const { return proto != nullptr; }
  bool operator==(const template_ref& o) const { return proto == o.proto && path == o.path; }
};

}  // namespace eng
