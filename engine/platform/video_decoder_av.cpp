// The clip decoder on libavformat, libavcodec and libswscale: frames in order, converted to RGBA.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/video_decoder.h"

namespace eng {

namespace {

void quiet_library_log() {
  static bool done = false;
  if (!done) av_log_set_level(AV_LOG_ERROR);
  done = true;
}

// Timestamps count in units of base: 45000 at 1/90000 is 0.5 seconds.
double seconds_of(std::int64_t ts, AVRational base) { return double(ts) * av_q2d(base); }

// Keeps two pictures: the one on show, converted in rgba_, and at most one decoded ahead in frame_
// until its time comes. open must succeed before advance_to is called; whatever it managed to
// allocate is freed by the destructor.
class av_decoder final : public video_decoder {
 public:
  ~av_decoder() override { close(); }

  bool open(const std::string& file) {
    file_ = file;
    if (avformat_open_input(&fmt_, file.c_str(), nullptr, nullptr) < 0) return fail("cannot open");
    if (avformat_find_stream_info(fmt_, nullptr) < 0) return fail("no stream information");
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return fail("no video stream");
    ctx_ = avcodec_alloc_context3(codec);
    if (!ctx_ || avcodec_parameters_to_context(ctx_, fmt_->streams[stream_]->codecpar) < 0) return fail("bad codec");
    ctx_->thread_count = 1;
    if (avcodec_open2(ctx_, codec, nullptr) < 0) return fail("cannot open the codec");
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return fail("out of memory");
    w_ = ctx_->width;
    h_ = ctx_->height;
    rgba_.assign(std::size_t(w_) * std::size_t(h_) * 4, 0);
    // Opaque black until the first picture: alpha is every fourth byte.
    for (std::size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
    return true;
  }

  bool advance_to(double t) override {
    // Decoding only goes forward, so an earlier t starts the clip over. The slack keeps rounding
    // from causing that.
    if (t + 1e-6 < shown_) rewind();
    bool changed = false;
    // Decode while the next picture is due: its time is at or before t.
    while (!ended_) {
      // A picture left waiting by the last call is used first. At 25 pictures a second, advancing
      // from the start to 0.1 converts those at 0, 0.04 and 0.08 and leaves 0.12 waiting.
      if (!pending_ && !receive()) break;
      if (pending_time_ > t + 1e-6) break;
      convert();
      shown_ = pending_time_;
      pending_ = false;
      changed = true;
    }
    return changed;
  }

  const std::vector<std::uint8_t>& rgba() const override { return rgba_; }
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  // Reads the next decoded picture into frame_; false at the end of the clip.
  bool receive() {
    for (;;) {
      const int rc = avcodec_receive_frame(ctx_, frame_);
      if (rc == 0) {
        const std::int64_t ts = frame_->best_effort_timestamp;
        // A picture without a timestamp takes the time of the one on show, so it is due at once.
        pending_time_ = ts == AV_NOPTS_VALUE ? shown_ : seconds_of(ts, fmt_->streams[stream_]->time_base);
        pending_ = true;
        return true;
      }
      if (rc == AVERROR_EOF) return ended_ = true, false;
      if (rc != AVERROR(EAGAIN)) return ended_ = true, false;
      // Nothing more can be fed after the flush, so asking for input again would loop for ever.
      if (flushed_) return ended_ = true, false;
      const int rd = av_read_frame(fmt_, packet_);
      if (rd < 0) {
        // A null packet starts draining: the decoder hands out the pictures it still holds, then
        // reports the end.
        avcodec_send_packet(ctx_, nullptr);
        flushed_ = true;
        continue;
      }
      if (packet_->stream_index == stream_) avcodec_send_packet(ctx_, packet_);
      av_packet_unref(packet_);
    }
  }

  void convert() {
    // The context is reused while size and format stay the same and remade when they change; the
    // output keeps the size set in open.
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, AVPixelFormat(frame_->format), w_, h_,
                                AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return;
    // The converter's vector code may write past the end of the last row: it gets a padded buffer.
    scratch_.resize(rgba_.size() + k_padding);
    uint8_t* dst[1] = {scratch_.data()};
    const int stride[1] = {4 * w_};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
    // Only the picture's own bytes go over, so rgba_ keeps its exact size.
    std::copy(scratch_.begin(), scratch_.begin() + std::ptrdiff_t(rgba_.size()), rgba_.begin());
  }

  void rewind() {
    av_seek_frame(fmt_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    // Drops pictures held from before the seek and ends draining, so the decoder takes packets
    // again.
    avcodec_flush_buffers(ctx_);
    shown_ = -1;
    pending_ = ended_ = flushed_ = false;
  }

  bool fail(const char* why) {
    log("video", "cannot play '", file_, "': ", why);
    return false;
  }

  void close() {
    // Each of these accepts null, so a half-finished open needs no special case.
    sws_freeContext(sws_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&ctx_);
    avformat_close_input(&fmt_);
  }

  std::string file_;
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> rgba_;
  std::vector<std::uint8_t> scratch_;
  static constexpr std::size_t k_padding = 256;  // bytes past the picture the converter may touch
  double shown_ = -1;                            // time of the picture in rgba_, seconds (-1: none yet)
  double pending_time_ = 0;
  bool pending_ = false;  // frame_ holds a decoded picture not yet shown
  bool ended_ = false;
  bool flushed_ = false;
};

}  // namespace

std::optional<clip_info> probe_clip_file(const std::string& file) {
  quiet_library_log();
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) {
    log("video", "cannot read the clip '", file, "'");
    return std::nullopt;
  }
  std::optional<clip_info> out;
  const int s = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s >= 0) {
    const AVStream* st = fmt->streams[s];
    clip_info info;
    // The stream's own duration comes first, then the container's in microseconds: 2500000 is 2.5
    // seconds. An unknown duration is not positive and fails both tests.
    info.length = st->duration > 0    ? seconds_of(st->duration, st->time_base)
                  : fmt->duration > 0 ? double(fmt->duration) / AV_TIME_BASE
                                      : 0;
    const double fps = st->avg_frame_rate.num > 0 ? av_q2d(st->avg_frame_rate) : 30;
    // The last picture starts one frame before the end: 10 seconds at 25 a second gives 9.96. A
    // clip shorter than a frame gives 0.
    info.last_frame = std::max(0.0, info.length - 1 / fps);
    info.width = st->codecpar->width;
    info.height = st->codecpar->height;
    if (info.length > 0) out = info;
  }
  if (!out) log("video", "the clip '", file, "' states no video length");
  avformat_close_input(&fmt);
  return out;
}

std::unique_ptr<video_decoder> open_video_decoder(const std::string& file) {
  quiet_library_log();
  auto d = std::make_unique<av_decoder>();
  if (!d->open(file)) return nullptr;
  return d;
}

}  // namespace eng
