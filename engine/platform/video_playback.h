#pragma once
// One clip played as a real player plays it: its playback time runs with real time from play() and
// holds at the clip's last picture once the clip is over. Pictures are decoded only when drawn, so a
// headless run that never draws keeps time from the clip's stated figures alone.
#include <memory>
#include <string>

#include "engine/platform/video_decoder.h"
#include "engine/ui/draw2d.h"

namespace eng {

class video_playback {
 public:
  video_playback() = default;
  ~video_playback();
  // A copy (a cloned player) starts with no clip.
  video_playback(const video_playback&) : video_playback() {}
  video_playback& operator=(const video_playback&) = delete;

  // Takes the clip at an asset path ("video/splash.mp4"); false (logged) when it cannot be read.
  bool set_clip(const std::string& asset_path);
  const std::string& clip() const { return clip_; }
  // Starts from the beginning.
  void play();
  // Stops and forgets the position.
  void stop();
  // Advances the playback by `seconds` of real time.
  void tick(double seconds);

  bool playing() const { return playing_; }
  // Seconds from the start of the clip to the picture shown.
  double time() const { return time_; }
  // The clip's stated length, seconds (0 without a clip).
  double length() const { return info_.length; }
  // The clip has been played to its end.
  bool finished() const { return finished_; }

  // Draws the current picture fitted inside `r` (black bars keep its shape) over a black `r`.
  void paint(draw2d& d, const screen_rect& r);

 private:
  std::string clip_;
  clip_info info_;
  bool playing_ = false, finished_ = false;
  double elapsed_ = 0, time_ = 0;
  std::unique_ptr<video_decoder> decoder_;
  bool decoder_failed_ = false;
  int texture_ = -1;
};

}  // namespace eng
