/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * to disk in one call.
 */
#include "tools/soundgen/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {
// Appends the lowest byte first, as WAV requires: 22050 in four bytes gives 22 56 00 00 in hex.
void le(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
}
}  // namespace

bool write_wav(const std::string& file, const std::vector<float>& samples, int rate) {
  const std::uint32_t data_bytes = std::uint32_t(samples.size() * 2);
  std::string out;
  out.reserve(44 + data_bytes);
  out += "RIFF";
  // This size leaves out the first 8 bytes, hence 36 rather than 44.
  le(out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  le(out, 16, 4);  // fmt chunk size
  le(out, 1, 2);   // integer PCM
  le(out, 1, 2);   // mono
  le(out, std::uint32_t(rate), 4);
  le(out, std::uint32_t(rate) * 2, 4);  // bytes per second
  le(out, 2, 2);                        // bytes per frame
  le(out, 16, 2);                       // bits per sample
  out += "data";
  le(out, data_bytes, 4);
  for (float v : samples) {
    // Clamping before scaling keeps the result within -32767..32767, so the 16-bit cast below
    // cannot overflow.
    const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    le(out, std::uint32_t(std::uint16_t(std::int16_t(s))), 2);
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(out.data(), std::streamsize(out.size()));
  return bool(f);
}

}  // namespace soundgen
