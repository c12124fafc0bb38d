#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/png_write.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace eng {

namespace {
bool sizes_fit(int width, int height, std::size_t bytes) {
  return width > 0 && height > 0 && width <= 16384 && height <= 16384 &&
         bytes == std::size_t(width) * std::size_t(height) * 4;
}

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out;
  if (!sizes_fit(width, height, rgba.size())) return out;
  // Screenshots favour speed: one fixed row filter ("sub") and a light deflate level write a 720x1280
  // frame about three times faster than trying every filter per row, for a file of about the same size.
  stbi_write_png_compression_level = 2;
  stbi_write_force_png_filter = 1;
  if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
  return out;
}

bool write_png(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
  if (!sizes_fit(width, height, rgba.size())) {
    log("png", "cannot write ", path, ": ", width, "x", height, " does not match ", rgba.size(), " bytes");
    return false;
  }
  const std::vector<std::uint8_t> bytes = encode_png(width, height, rgba);
  std::FILE* f = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  if (!f) {
    log("png", "cannot write ", path);
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) {
    log("png", "cannot write ", path);
    return false;
  }
  return true;
}

}  // namespace eng
