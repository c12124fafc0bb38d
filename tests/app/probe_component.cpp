/*
 * Makes the probe's state reachable by name and counts what its frame callback sees of the input.
 * The lambdas given to the visitor capture this, so properties and operations act on the live
 * component. Creation records it under the singleton name, and each frame adds at most one to each
 * input counter, which lets tests compare counts with frames run.
 */
#include "tests/app/probe_component.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"

namespace probe_test {

void app_probe::visit(eng::field_visitor& v) {
  v("count", count);
  v("speed", speed);
  v("ratio", ratio);
  v("flag", flag);
  v("label", label);
  v("tag", tag);
  v("size", size);
  v("offset", offset);
  v("spin", spin);
  v("tint", tint);
  v("feeling", feeling);
  v("target", target);
  v("buddy", buddy);
  v("numbers", numbers);
  v("items", items);
  v("shape", shape);
  v("frames", frames);
  v("presses", presses);
  v("held_frames", held_frames);
  v("backs", backs);
  v("pauses", pauses);
  v("resumes", resumes);
  // Halving drops the remainder: writing 7 stores 3 in count and then reads back as 6.
  v.prop(
      "doubled", [this] { return count * 2; }, [this](int x) { count = x / 2; });
  v.prop("summary", [this] { return label + ":" + std::to_string(count); });
  v.prop("mood_now", [this] { return feeling; });
  v.op("bump", [this](int n) { count += n; });
  v.op("sum", [](int a, int b) { return a + b; });
  v.op("feel", [this](mood m) { feeling = m; });
  v.op("reset", [this] { count = 0; });
}

void app_probe::on_create() { eng::set_singleton("probe", this); }

void app_probe::on_frame() {
  ++frames;
  eng::input_system& in = eng::input();
  if (in.pointer_pressed()) ++presses;
  if (in.pointer_held()) ++held_frames;
  if (in.back_pressed()) ++backs;
}

BD_REGISTER_COMPONENT_AS(app_probe, "app_probe", app_probe);

}  // namespace probe_test
