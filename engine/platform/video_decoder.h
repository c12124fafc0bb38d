#pragma once
// Video clips as the player sees them: what a clip states about itself, and a decoder that turns it
// into pictures. The FFmpeg decoder lives in video_decoder_av.cpp; headless runs keep time with the
// clip's stated figures alone and open a decoder only when a frame is drawn.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct clip_info {
  double length = 0;      // the length the clip states, seconds
  double last_frame = 0;  // time of its last picture, seconds: playback holds there at the end
  int width = 0, height = 0;
};

// What the clip at `asset_path` ("video/splash.mp4") states, read from its header without decoding;
// nothing when it cannot be read. A clip registered with set_clip_info answers from there instead.
std::optional<clip_info> probe_clip(const std::string& asset_path);
// Replaces what a clip states (tests: a clip that stops short of its stated length); nullopt forgets it.
void set_clip_info(const std::string& asset_path, std::optional<clip_info> info);

class video_decoder {
 public:
  virtual ~video_decoder() = default;
  // Decodes up to the picture shown at `t` seconds; true when the picture changed since the last call.
  virtual bool advance_to(double t) = 0;
  // The current picture: 8-bit RGBA, rows top first, width() x height().
  virtual const std::vector<std::uint8_t>& rgba() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

// A decoder of the clip file at `file` (a full path); null (one log line) when it cannot be opened.
std::unique_ptr<video_decoder> open_video_decoder(const std::string& file);

// How players in this process show pictures: `decode` opens a decoder whenever a frame is drawn;
// `null` never decodes (frames stay black), playback time still runs as with a real player.
enum class video_backend_kind { decode, null };
void set_video_backend(video_backend_kind k);
video_backend_kind video_backend();

}  // namespace eng
