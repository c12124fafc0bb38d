// clipgen OUT_DIR: paints and encodes every clip of the game as OUT_DIR/NAME.mp4.
// clipgen --list: prints the clip names, one a line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/clipgen/clips.h"
#include "tools/clipgen/encoder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clipgen OUT_DIR | --list\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--list") == 0) {
    for (const auto& c : clipgen::all_clips()) std::printf("%s\n", c.name);
    return 0;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // An error here is not reported at once; a missing directory shows up when the encoder cannot
  // open its file.
  std::filesystem::create_directories(dir, ec);
  for (const auto& c : clipgen::all_clips()) {
    const std::string file = (dir / (std::string(c.name) + ".mp4")).string();
    auto e = clipgen::encoder::open(file, c.width, c.height, c.fps);
    if (!e) return 1;
    clipgen::canvas pic(c.width, c.height);
    // Rounded to the nearest whole frame: 2.0 s at 30 fps is 60 frames, painted at 0 to 59/30 s.
    const int frames = int(c.seconds * c.fps + 0.5);
    for (int i = 0; i < frames; ++i) {
      // The canvas is reused without clearing, so a painter must cover the whole picture; both do
      // so with a gradient first.
      c.paint(pic, double(i) / c.fps);
      if (!e->add(pic)) {
        std::fprintf(stderr, "[clipgen] cannot encode frame %d of %s\n", i, c.name);
        return 1;
      }
    }
    if (!e->finish()) {
      std::fprintf(stderr, "[clipgen] cannot finish %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
