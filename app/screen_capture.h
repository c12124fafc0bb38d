#pragma once
// Screenshots of the current frame. The renderer installs a capture function; until it does, or when
// it gives nothing, a screenshot is the background colour.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Pixels of the frame just drawn: width x height 8-bit RGBA, rows top first; empty when unavailable.
using frame_capture = std::vector<std::uint8_t> (*)(int width, int height);
void set_frame_capture(frame_capture fn);

// The current frame's pixels (background colour when there is no renderer).
std::vector<std::uint8_t> capture_frame(int width, int height);
// Writes the current frame to a PNG file; false (logged) when it cannot.
bool save_screenshot(const std::string& file, int width, int height);

}  // namespace app
