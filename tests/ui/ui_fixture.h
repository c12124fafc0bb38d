#pragma once
// UI trees built in code or loaded from tests/assets/ui, a screen of a chosen size, pointers through
// the scripted input (as a player's device would send them), and golden images of the UI.
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "tests/support/runtime_fixture.h"

class ui_fixture : public runtime_fixture {
 protected:
  ui_fixture();
  ~ui_fixture() override;

  // Sets the screen size the UI lays out for, pixels.
  void screen(float w, float h);
  // A canvas root object at the scene root.
  eng::object* make_canvas(eng::canvas_match m = eng::canvas_match::expand);
  // A child with a rectangle: anchors both at `anchor`, this size, the pivot at the anchor, placed at pos.
  eng::object* rect(eng::object* parent, const std::string& name, eng::vec2 anchor, eng::vec2 size,
                    eng::vec2 pos = eng::vec2(0));
  // A child that fills its parent.
  eng::object* fill(eng::object* parent, const std::string& name);
  // The same with an image (it takes pointers).
  eng::object* box(eng::object* parent, const std::string& name, eng::vec2 anchor, eng::vec2 size,
                   eng::vec2 pos = eng::vec2(0), eng::color c = {1, 1, 1, 1});
  // A box with a button.
  eng::button* button(eng::object* parent, const std::string& name, eng::vec2 anchor, eng::vec2 size,
                      eng::vec2 pos = eng::vec2(0));
  // Instantiates a template of tests/assets (for instance "ui/test_panel") at the scene root.
  eng::object* load(const std::string& path);

  // Lays out now and gives the element's screen rectangle.
  eng::screen_rect screen_of(eng::object* o);
  eng::vec2 centre_of(eng::object* o);

  // A tap at a point: down, one frame, up, one frame.
  void tap(eng::vec2 p, int finger = 0);

  eng::ui_system& ui() { return eng::ui_system::get(); }
  eng::scripted_input input;
};

// Compares the current frame (w x h) with tests/assets/ui/golden/NAME.png; BD_UPDATE_GOLDEN=1 writes
// the file instead. At most 0.5% of the pixels may differ by more than 24 in a channel.
void expect_ui_golden(const std::string& name, int w, int h);
