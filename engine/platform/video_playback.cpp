/*
 * Keeps a clip's clock apart from its pictures. set_clip reads the clip's figures, then play and
 * tick move the time without decoding. Only paint opens the decoder, asks it for the picture at
 * time_ and uploads that to a texture.
 */
#include "engine/platform/video_playback.h"

#include <algorithm>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/render/texture_store.h"

namespace eng {

video_playback::~video_playback() {
  if (texture_ >= 0) texture_store::get().release(texture_);
}

bool video_playback::set_clip(const std::string& asset_path) {
  stop();
  clip_ = asset_path;
  decoder_.reset();
  decoder_failed_ = false;
  info_ = {};
  if (asset_path.empty()) return false;
  if (auto info = probe_clip(asset_path)) {
    info_ = *info;
    return true;
  }
  log("video", "no clip at '", asset_path, "'");
  return false;
}

void video_playback::play() {
  // Without a readable clip the length is 0, so playback does not start.
  playing_ = info_.length > 0;
  finished_ = false;
  elapsed_ = time_ = 0;
}

void video_playback::stop() {
  playing_ = finished_ = false;
  elapsed_ = time_ = 0;
}

void video_playback::tick(double seconds) {
  if (!playing_) return;
  elapsed_ += std::max(0.0, seconds);
  // With length 5.0 and last_frame 4.96, 4.98 seconds shows 4.96 while still playing; 5.0
  // finishes.
  time_ = std::min(elapsed_, info_.last_frame);
  if (elapsed_ >= info_.length) {
    playing_ = false;
    finished_ = true;
  }
}

void video_playback::paint(draw2d& d, const screen_rect& r) {
  d.rect(r, {0, 0, 0, 1});
  if (info_.width <= 0 || info_.height <= 0) return;
  if (video_backend() == video_backend_kind::decode && !decoder_ && !decoder_failed_) {
    if (auto file = resolve_asset_path(clip_)) decoder_ = open_video_decoder(*file);
    // One failure is remembered until set_clip, so paint does not retry every frame.
    decoder_failed_ = !decoder_;
  }
  if (!decoder_) return;
  auto& store = texture_store::get();
  if (decoder_->advance_to(time_) || texture_ < 0) {
    if (texture_ < 0) {
      texture_ = store.create(decoder_->width(), decoder_->height(), decoder_->rgba());
    } else {
      store.update(texture_, decoder_->width(), decoder_->height(), decoder_->rgba());
    }
  }
  // A 1920x1080 clip in 720x1280 gets s = 0.375: 720x405, placed 437.5 down.
  const float s = std::min(r.w / float(info_.width), r.h / float(info_.height));
  d.image({r.x + (r.w - s * float(info_.width)) / 2, r.y + (r.h - s * float(info_.height)) / 2, s * float(info_.width),
           s * float(info_.height)},
          texture_);
}

}  // namespace eng
