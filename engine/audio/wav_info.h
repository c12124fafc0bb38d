#pragma once
// The header of a RIFF/WAVE file: enough to know a clip's length without decoding it.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct wav_info {
  int format = 0;  // 1: integer PCM, 3: float
  int channels = 0;
  int sample_rate = 0;  // frames per second
  int bits_per_sample = 0;
  std::uint64_t data_offset = 0;  // bytes from the start of the file to the first sample
  std::uint64_t data_bytes = 0;   // bytes of sample data
  // Frames of sample data (one sample per channel each).
  std::uint64_t frames() const;
  // Length in seconds.
  double seconds() const;
};

// The header of the WAV file at a full path, or nothing when it is not a readable WAV file.
std::optional<wav_info> read_wav_info(const std::string& file);

}  // namespace eng
