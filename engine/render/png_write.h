#pragma once
// Writes RGBA images as PNG files (screenshots).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Writes width x height pixels of 8-bit RGBA, rows top first, to a PNG file; false (with one log line)
// when the sizes do not match the pixels or the file cannot be written.
bool write_png(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);
// The same image as PNG bytes in memory; empty on failure.
std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace eng
