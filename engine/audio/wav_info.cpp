/*
 * Reads the chunk headers of a RIFF/WAVE file to learn its format and where its samples lie,
 * without loading the samples. read_wav_info checks the 12-byte file header, then hops from chunk
 * to chunk until it meets the data chunk, which has to come after the format chunk. frames and
 * seconds work out the clip's length from the fields filled in there.
 */
#include "engine/audio/wav_info.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace eng {

namespace {
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
}  // namespace

std::uint64_t wav_info::frames() const {
  // Two channels of 16 bits make 4 bytes a frame, so 176400 data bytes give 44100 frames; a
  // partial frame at the end is dropped.
  const std::uint64_t frame_bytes = std::uint64_t(channels) * std::uint64_t(bits_per_sample / 8);
  return frame_bytes ? data_bytes / frame_bytes : 0;
}

double wav_info::seconds() const { return sample_rate > 0 ? double(frames()) / sample_rate : 0; }

std::optional<wav_info> read_wav_info(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::uint64_t size = std::uint64_t(in.tellg());
  in.seekg(0);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12)) return std::nullopt;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return std::nullopt;

  wav_info w;
  bool have_fmt = false;
  std::uint64_t at = 12;
  while (at + 8 <= size) {
    unsigned char chunk[8];
    in.seekg(std::streamoff(at));
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
    const std::uint64_t len = le32(chunk + 4);
    const std::uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char f[16];
      if (len < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return std::nullopt;
      w.format = le16(f);
      w.channels = le16(f + 2);
      w.sample_rate = int(le32(f + 4));
      w.bits_per_sample = le16(f + 14);
      // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format; the first two bytes say it.
      if (w.format == 0xFFFE && len >= 26) {
        unsigned char ext[10];
        if (!in.read(reinterpret_cast<char*>(ext), 10)) return std::nullopt;
        w.format = le16(ext + 8);
      }
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A data chunk met before the format chunk fails here, and so do zero counts, which would
      // make the length meaningless.
      if (!have_fmt || w.channels <= 0 || w.sample_rate <= 0 || w.bits_per_sample <= 0) return std::nullopt;
      w.data_offset = body;
      // A truncated file still plays what it holds.
      w.data_bytes = std::min(len, size - body);
      return w;
    }
    // Chunks are padded to an even length that len leaves out: a body at 20 with len 5 puts the
    // next chunk at 26.
    at = body + len + (len & 1);
  }
  return std::nullopt;
}

}  // namespace eng
