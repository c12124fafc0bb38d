#pragma once
// A small scene built in code:   rig (app_probe, the singleton "probe")
//                                 ├─ a (at x 1)
//                                 └─ b
//                                    └─ c
//                                 other (app_probe)
// rig's probe (made last, so it holds the singleton): target -> rig/b, buddy -> other's probe, items -> [rig/a, rig/b].
#include "engine/core/runtime.h"
#include "tests/app/probe_component.h"
#include "tests/support/runtime_fixture.h"

namespace probe_test {

inline bool build_probe_scene(const std::string& name, eng::object& root) {
  if (name != "probe") return false;
  eng::object* rig = root.add_child("rig");
  eng::object* a = rig->add_child("a");
  a->set_local_position({1, 0, 0});
  eng::object* b = rig->add_child("b");
  b->add_child("c");
  eng::object* other = root.add_child("other");
  other->set_tag("second");
  auto* p2 = other->add_component<app_probe>();
  p2->label = "other";
  auto* p = rig->add_component<app_probe>();
  p->target = b;
  p->buddy = p2;
  p->items = {eng::ref<eng::object>(a), eng::ref<eng::object>(b)};
  return true;
}

class probe_scene : public runtime_fixture {
 protected:
  probe_scene() {
    rt.set_scene_builder(build_probe_scene);
    rt.load_scene_now("probe");
    probe = rt.find("rig")->get_component<app_probe>();
  }
  app_probe* probe = nullptr;
};

}  // namespace probe_test
