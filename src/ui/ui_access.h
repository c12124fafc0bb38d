#pragma once
// What the screens change on the toolkit's elements, so that a screen component only holds object
// references: a label's text, a rectangle's size, an image's colour and picture, a control's
// interactable flag. A missing object, or an object without that element, is skipped.
#include <string>

#include "engine/core/math.h"

namespace eng {
class object;
}

namespace ui_access {

// The text shown by the label on `o` ("" when none).
std::string text(eng::object* o);
void set_text(eng::object* o, const std::string& s);
// Size of the rectangle on `o` in reference units (width, height).
eng::vec2 size(eng::object* o);
void set_size(eng::object* o, eng::vec2 s);
// Colour of the image on `o`.
eng::color color(eng::object* o);
void set_color(eng::object* o, eng::color c);
// Picture of the image on `o` (an asset path such as "ui/icons/play.png").
void set_picture(eng::object* o, const std::string& asset);
// Whether the control on `o` takes presses.
bool interactable(eng::object* o);
void set_interactable(eng::object* o, bool on);
// Activates or deactivates `o` (its own flag) when it differs.
void set_active(eng::object* o, bool on);

}  // namespace ui_access
