/*
 * Decodes an image file with stb_image into four bytes per pixel, whatever channels the file
 * stores; on failure it returns false and leaves `rgba` as it was.
 */
#include <cstring>

#include "engine/render/texture_store.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace eng {

bool decode_image_file(const std::string& file, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  int channels = 0;
  unsigned char* px = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!px) return false;
  rgba.assign(px, px + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(px);
  return true;
}

}  // namespace eng
