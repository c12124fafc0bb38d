#include "app/shared_objects.h"

#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/shared_objects.h"
#include "engine/render/world_bend.h"

namespace app {

namespace {

// The world-bend controller's amounts and pivot as fields, read and written where they live.
class world_bend_fields final : public eng::component {
 public:
  void visit(eng::field_visitor& v) override {
    if (!eng::runtime::current()) return;
    eng::world_bend& b = eng::world_bend::get();
    v("bend_x", b.bend_x);
    v("bias_x", b.bias_x);
    v("bend_z", b.bend_z);
    v("pivot", b.pivot);
    v.prop("flat", [&b] { return b.flat(); });
    v.op("drop", [&b](eng::vec3 p) { return b.drop(p); });
  }
};

}  // namespace

void register_shared_objects() { eng::register_shared_object("world_bend", std::make_unique<world_bend_fields>()); }

}  // namespace app
