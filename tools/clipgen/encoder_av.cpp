// The clip encoder on libavformat, libavcodec and libswscale.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

#include "tools/clipgen/encoder.h"

namespace clipgen {

namespace {

// Call order is start() once, add() for each frame, then finish(). Each frame goes from RGB to YUV
// 4:2:0, through the codec, and into the muxer as packets.
class av_encoder final : public encoder {
 public:
  ~av_encoder() override { close(); }

  bool start(const std::string& file, int w, int h, int fps) {
    w_ = w, h_ = h;
    if (avformat_alloc_output_context2(&fmt_, nullptr, "mp4", file.c_str()) < 0 || !fmt_) return fail("no mp4 muxer");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return fail("no video encoder");
    stream_ = avformat_new_stream(fmt_, nullptr);
    ctx_ = avcodec_alloc_context3(codec);
    if (!stream_ || !ctx_) return fail("out of memory");
    ctx_->width = w;
    ctx_->height = h;
    // One tick is one frame, so timestamps are plain frame numbers: at 30 fps, pts 45 is 1.5
    // seconds.
    ctx_->time_base = AVRational{1, fps};
    ctx_->framerate = AVRational{fps, 1};
    ctx_->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx_->gop_size = fps;
    ctx_->max_b_frames = 0;
    ctx_->bit_rate = 400000;
    // MP4 keeps the codec's parameters once in its header, so the encoder must be told before it
    // is opened.
    if (fmt_->oformat->flags & AVFMT_GLOBALHEADER) ctx_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The same pictures give the same bytes on every build: one thread, no timing-dependent choices.
    ctx_->thread_count = 1;
    if (codec->id == AV_CODEC_ID_H264) {
      av_opt_set(ctx_->priv_data, "preset", "medium", 0);
      av_opt_set(ctx_->priv_data, "crf", "26", 0);
    }
    if (avcodec_open2(ctx_, codec, nullptr) < 0) return fail("cannot open the encoder");
    if (avcodec_parameters_from_context(stream_->codecpar, ctx_) < 0) return fail("bad parameters");
    // Only a request: writing the header may change the stream's time base, which is why send()
    // rescales every packet.
    stream_->time_base = ctx_->time_base;
    if (avio_open(&fmt_->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot write " + file);
    if (avformat_write_header(fmt_, nullptr) < 0) return fail("cannot write the header");
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return fail("out of memory");
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = w;
    frame_->height = h;
    if (av_frame_get_buffer(frame_, 0) < 0) return fail("out of memory");
    sws_ = sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    return sws_ ? true : fail("no colour converter");
  }

  bool add(const canvas& c) override {
    // The encoder may still hold the previous picture's buffer; this gives the frame a buffer of
    // its own before it is overwritten.
    if (av_frame_make_writable(frame_) < 0) return false;
    const uint8_t* src[1] = {c.data()};
    const int stride[1] = {3 * c.width()};
    sws_scale(sws_, src, stride, 0, h_, frame_->data, frame_->linesize);
    frame_->pts = next_pts_++;
    return send(frame_);
  }

  bool finish() override {
    // A null frame starts draining; the packets still held back must be written before the
    // trailer.
    const bool ok = send(nullptr) && av_write_trailer(fmt_) == 0;
    close();
    return ok;
  }

 private:
  // Hands over one frame, then takes every packet that is ready. One frame may yield none: EAGAIN
  // means the encoder wants more input and EOF that it is drained, and both count as success.
  bool send(AVFrame* f) {
    if (avcodec_send_frame(ctx_, f) < 0) return false;
    for (;;) {
      const int rc = avcodec_receive_packet(ctx_, packet_);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return false;
      av_packet_rescale_ts(packet_, ctx_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      // This call takes over the packet's data and leaves packet_ blank for the next round.
      if (av_interleaved_write_frame(fmt_, packet_) < 0) return false;
    }
  }

  bool fail(const std::string& why) {
    std::fprintf(stderr, "[clipgen] %s\n", why.c_str());
    return false;
  }

  // Works after a partial start() and again after finish(), since released pointers are null by
  // then. The output file is closed before fmt_, which holds its handle, is freed.
  void close() {
    sws_freeContext(sws_);
    sws_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&ctx_);
    if (fmt_ && fmt_->pb) avio_closep(&fmt_->pb);
    avformat_free_context(fmt_);
    fmt_ = nullptr;
  }

  int w_ = 0, h_ = 0;
  std::int64_t next_pts_ = 0;
  AVFormatContext* fmt_ = nullptr;
  // Owned by fmt_ and freed with it.
  AVStream* stream_ = nullptr;
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
};

}  // namespace

std::unique_ptr<encoder> encoder::open(const std::string& file, int w, int h, int fps) {
  av_log_set_level(AV_LOG_ERROR);
  auto e = std::make_unique<av_encoder>();
  // On failure the destructor releases whatever start() had already set up.
  if (!e->start(file, w, h, fps)) return nullptr;
  return e;
}

}  // namespace clipgen
