// soundgen OUT_DIR: writes every clip of the game as OUT_DIR/NAME.wav (16-bit mono, 22.05 kHz).
// soundgen --list: prints the clip names, one a line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/soundgen/clips.h"
#include "tools/soundgen/wav_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUT_DIR | --list\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--list") == 0) {
    for (const auto& c : soundgen::all_clips()) std::printf("%s\n", c.name);
    return 0;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int status = 0;
  for (const auto& c : soundgen::all_clips()) {
    const std::string file = (dir / (std::string(c.name) + ".wav")).string();
    soundgen::buffer b = c.make();
    if (!b.looping()) b.fade_out(0.01);
    if (!soundgen::write_wav(file, b.samples(), soundgen::k_rate)) {
      std::fprintf(stderr, "[soundgen] cannot write %s\n", file.c_str());
      status = 1;
    }
  }
  return status;
}
