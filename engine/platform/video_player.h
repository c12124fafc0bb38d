#pragma once
// A scene's video player: plays its clip full screen over everything the renderer draws, keeping the
// last picture on screen once the clip is over, until it is stopped or its object goes away.
#include <string>

#include "engine/core/component.h"
#include "engine/platform/video_playback.h"
#include "engine/render/render_world.h"

namespace eng {

class video_player : public component, public overlay_painter {
 public:
  std::string clip;  // asset path of the clip ("video/splash.mp4")
  bool playOnStart = false;

  // Gives the player a clip (asset path); playback stops.
  void set_clip(const std::string& asset_path);
  // Plays the clip from its start.
  void play();
  void stop();
  bool isPlaying() const { return playback_.playing(); }
  // Playback time, seconds from the start; holds at the last picture once the clip is over.
  double time() const { return playback_.time(); }
  // The clip's stated length, seconds.
  double length() const { return playback_.length(); }

  void on_create() override;
  void on_enable() override;
  void on_start() override;
  void on_frame() override;
  void on_disable() override;
  void paint(overlay_list& out, int width, int height) override;
  void visit(field_visitor& v) override;

 private:
  video_playback playback_;
  bool shown_ = false;  // a clip was started and not stopped: its picture is on screen
};

}  // namespace eng
