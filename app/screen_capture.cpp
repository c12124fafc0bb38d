/*
 * Gives a frame as RGBA bytes through one installed capture function, and falls back to a plain
 * background when that function is missing or returns the wrong byte count, so a positive size
 * still yields an image.
 */
#include "app/screen_capture.h"

#include "engine/core/log.h"
#include "engine/render/png_write.h"

namespace app {

namespace {
frame_capture g_capture = nullptr;
// The clear colour of an empty frame.
constexpr std::uint8_t k_background[4] = {34, 38, 46, 255};
}  // namespace

void set_frame_capture(frame_capture fn) { g_capture = fn; }

std::vector<std::uint8_t> capture_frame(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // Widened before multiplying so that large sizes do not overflow int; 100 x 50 needs 20000
  // bytes.
  const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  if (g_capture) {
    std::vector<std::uint8_t> px = g_capture(width, height);
    if (px.size() == bytes) return px;
    if (!px.empty()) eng::log("screenshot", "the renderer gave ", px.size(), " bytes for ", width, "x", height);
  }
  std::vector<std::uint8_t> px(bytes);
  for (std::size_t i = 0; i < bytes; i += 4)
    for (std::size_t c = 0; c < 4; ++c) px[i + c] = k_background[c];
  return px;
}

bool save_screenshot(const std::string& file, int width, int height) {
  const std::vector<std::uint8_t> px = capture_frame(width, height);
  return !px.empty() && eng::write_png(file, width, height, px);
}

}  // namespace app
