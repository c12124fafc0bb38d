#pragma once
// Writes 16-bit mono PCM WAV files.
#include <string>
#include <vector>

namespace soundgen {

// Writes samples (-1..1, clipped) at `rate` frames per second; false when the file cannot be written.
bool write_wav(const std::string& file, const std::vector<float>& samples, int rate);

}  // namespace soundgen
