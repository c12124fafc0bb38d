#include "src/camera/rotate.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

BD_REGISTER_COMPONENT(rotate);

void rotate::on_frame() { owner()->rotate_local(rot * eng::game_time().delta * speed * 100.0f); }

void rotate::visit(eng::field_visitor& v) {
  v("rot", rot);
  v("speed", speed);
}
