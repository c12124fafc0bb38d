#pragma once
// A test component with one member of every kind the automation reaches, registered as "app_probe"
// and recorded as the scene singleton "probe".
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace probe_test {

enum class mood { calm, angry, happy };
inline std::span<const char* const> enum_names(mood) {
  static const char* n[] = {"calm", "angry", "happy"};
  return n;
}

class app_probe : public eng::component {
 public:
  int count = 3;
  float speed = 1.5f;
  double ratio = 0.25;
  bool flag = false;
  std::string label = "probe";
  std::string tag = "hidden";  // hidden behind the object's built-in tag
  eng::vec2 size{2, 3};
  eng::vec3 offset{1, 2, 3};
  eng::quat spin{1, 0, 0, 0};
  eng::color tint{1, 0.5f, 0, 1};
  mood feeling = mood::calm;
  eng::ref<eng::object> target;
  eng::ref<app_probe> buddy;
  std::vector<int> numbers{10, 20, 30};
  std::vector<eng::ref<eng::object>> items;
  eng::template_ref shape;

  // Counted in on_frame from the input: what the game's pointer code would see.
  int frames = 0;
  int presses = 0;
  int held_frames = 0;
  int backs = 0;
  int pauses = 0;
  int resumes = 0;

  void visit(eng::field_visitor& v) override;
  void on_create() override;
  void on_frame() override;
  void on_app_pause(bool paused) override { ++(paused ? pauses : resumes); }
};

}  // namespace probe_test
