#pragma once
// Writes RGB frames as an MP4 clip (H.264 when the encoder is present, else MPEG-4 part 2).
#include <memory>
#include <string>

#include "tools/clipgen/canvas.h"

namespace clipgen {

class encoder {
 public:
  virtual ~encoder() = default;
  // Adds one frame of the size given to open().
  virtual bool add(const canvas& frame) = 0;
  // Flushes the encoder and closes the file; true when the clip is complete.
  virtual bool finish() = 0;
  // A clip of w x h pixels at fps frames per second; null (reason on standard error) when it cannot.
  static std::unique_ptr<encoder> open(const std::string& file, int w, int h, int fps);
};

}  // namespace clipgen
