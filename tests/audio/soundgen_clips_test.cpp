// The clips made at build time: every sound the game plays exists as a valid 16-bit WAV with sound in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/wav_info.h"

namespace {

// Both length limits are inclusive. The loop flag picks the seam check: a loop is judged by the
// jump from its last sample to its first, other clips by how near to silence each end is.
struct clip_case {
  const char* name;
  double min_seconds, max_seconds;
  bool loop;
};

// Every sound name the game plays, the hero's steering loop and the music loop.
const clip_case k_clips[] = {
    {"boost", 0.2, 2, false}, {"jump", 0.1, 1.5, false},  {"hit1", 0.05, 1, false},    {"hit2", 0.05, 1, false},
    {"hit3", 0.05, 1, false}, {"homerun", 0.3, 3, false}, {"destroy2", 0.1, 2, false}, {"clear", 0.5, 4, false},
    {"over2", 0.5, 4, false}, {"setup", 0.05, 1, false},  {"pause", 0.05, 1, false},   {"select", 0.03, 1, false},
    {"new", 0.2, 2, false},   {"turn", 0.5, 4, true},     {"bgm", 16, 30, true},
};

std::string clip_file(const char* name) { return std::string(BD_GENERATED_ASSETS) + "/sounds/" + name + ".wav"; }

// Copies the data bytes straight into 16-bit integers, which relies on a little-endian host, as
// WAV samples are stored that way. 44100 data bytes give 22050 values; with two channels the
// values are interleaved in the one vector.
std::vector<std::int16_t> read_samples(const std::string& file, const eng::wav_info& w) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(std::streamoff(w.data_offset));
  std::vector<std::int16_t> s(std::size_t(w.data_bytes / 2));
  in.read(reinterpret_cast<char*>(s.data()), std::streamsize(s.size() * 2));
  return s;
}

TEST(soundgen_clips, every_clip_is_a_valid_16_bit_wav_with_audible_sound) {
  std::uintmax_t total = 0;
  for (const clip_case& c : k_clips) {
    SCOPED_TRACE(c.name);
    const std::string file = clip_file(c.name);
    std::error_code ec;
    // The error_code overload reports a missing file instead of throwing, so the failure can name
    // the path.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    ASSERT_FALSE(ec) << file;
    total += size;

    char head[12];
    std::ifstream(file, std::ios::binary).read(head, 12);
    EXPECT_EQ(std::memcmp(head, "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(head + 8, "WAVE", 4), 0);
    std::uint32_t riff_size;
    std::memcpy(&riff_size, head + 4, 4);
    // The RIFF size field leaves out its own four bytes and the four of the tag before it: a file
    // of 44144 bytes must store 44136.
    EXPECT_EQ(riff_size + 8u, size);

    auto w = eng::read_wav_info(file);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->format, 1);
    EXPECT_EQ(w->bits_per_sample, 16);
    EXPECT_TRUE(w->channels == 1 || w->channels == 2);
    EXPECT_TRUE(w->sample_rate == 22050 || w->sample_rate == 44100);
    // The samples must end exactly where the file does, which rules out both a cut-off clip and
    // further chunks after the data.
    EXPECT_EQ(w->data_offset + w->data_bytes, size);
    EXPECT_GE(w->seconds(), c.min_seconds);
    EXPECT_LE(w->seconds(), c.max_seconds);

    const auto s = read_samples(file, *w);
    // Stops here on an empty clip, because the division by the sample count and the calls to
    // front() and back() below need at least one value.
    ASSERT_FALSE(s.empty());
    double peak = 0, sum = 0;
    for (std::int16_t v : s) {
      peak = std::max(peak, std::abs(double(v)) / 32768);
      sum += double(v) * v;
    }
    const double rms = std::sqrt(sum / double(s.size())) / 32768;
    EXPECT_GT(peak, 0.3);
    EXPECT_LT(peak, 1.0);  // no clipping at full scale
    EXPECT_GT(rms, 0.03);
    // No click where a clip starts, ends, or loops round.
    const double seam = std::abs(double(s.front()) - s.back()) / 32768;
    // On a 16-bit scale, a loop may jump by at most 3276 steps where it wraps round, while a clip
    // played once must start and end within 327 steps of zero.
    if (c.loop) {
      EXPECT_LT(seam, 0.1);
    } else {
      EXPECT_LT(std::abs(double(s.front())) / 32768, 0.01);
      EXPECT_LT(std::abs(double(s.back())) / 32768, 0.01);
    }
  }
  // The limit covers all the clips together: 4u << 20 is 4194304 bytes, or 4 MiB.
  EXPECT_LT(total, 4u << 20);
}

}  // namespace
