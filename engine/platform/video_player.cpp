/*
 * Connects a video_playback to the component callbacks and the overlay painting. While enabled it
 * is registered as a painter, on_frame feeds it unscaled time, and paint draws only while shown_
 * is set. shown_ outlasts isPlaying, which keeps the last picture up.
 */
#include "engine/platform/video_player.h"

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"

namespace eng {

BD_REGISTER_COMPONENT(video_player);

void video_player::set_clip(const std::string& asset_path) {
  clip = asset_path;
  playback_.set_clip(asset_path);
  shown_ = false;
}

void video_player::play() {
  // The public clip field can change without set_clip, so a differing path is loaded here first.
  if (playback_.clip() != clip) playback_.set_clip(clip);
  playback_.play();
  // Stays false when the clip could not start, so no black screen is drawn.
  shown_ = playback_.playing();
}

void video_player::stop() {
  playback_.stop();
  shown_ = false;
}

void video_player::on_create() {
  if (!clip.empty()) playback_.set_clip(clip);
}

void video_player::on_enable() { render_world::get().add_painter(this); }

void video_player::on_start() {
  if (playOnStart) play();
}

// The picture follows real time, as a player's does: pausing the game's clock does not hold it.
void video_player::on_frame() { playback_.tick(game_time().unscaled_delta); }

void video_player::on_disable() {
  if (render_world* w = render_world::find()) w->remove_painter(this);
}

void video_player::paint(overlay_list& out, int width, int height) {
  if (!shown_) return;
  draw2d d(out);
  playback_.paint(d, {0, 0, float(width), float(height)});
}

void video_player::visit(field_visitor& v) {
  v("clip", clip);
  v("playOnStart", playOnStart);
  v.prop("isPlaying", [this] { return isPlaying(); });
  v.prop("time", [this] { return time(); });
  v.prop("length", [this] { return length(); });
  v.op("play", [this] { play(); });
  v.op("stop", [this] { stop(); });
}

}  // namespace eng
