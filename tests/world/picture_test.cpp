// The top-down stage picture: each kind of piece in its colour, where the build put it (mirroring
// included), and the course cut into columns for the written file.
#include <gtest/gtest.h>

#include "src/world/stage_map_picture.h"
#include "world_fixture.h"

namespace {

namespace col = stage_map_colors;

class picture : public world_fixture {};

TEST_F(picture, pieces_show_in_their_colours_where_the_build_placed_them) {
  use_test_segments();
  m->ar_map[0][1] = eng::template_at("pieces/picture_seg");
  build(-1);  // five copies, the first mirrored
  const stage_map_image img = draw_stage_map(*m);
  struct probe {
    float x, z;
    std::uint32_t color;
  };
  // First copy at z 24, mirrored: pieces written at -x sit at +x.
  const probe probes[] = {{5, 44, col::floor},  {3, 14, col::boost},  {-3, 14, col::jump}, {3, 24, col::block},
                          {-3, 24, col::red},    {0, 34, col::wall},   {3, 39, col::ball},  {-3, 39, col::column},
                          {-3, 62, col::boost},  {3, 62, col::jump},   {9, 44, col::background}};
  for (const probe& p : probes) EXPECT_EQ(img.at(p.x, p.z), p.color) << p.x << ", " << p.z;
  EXPECT_GT(img.height, int((m->goalZ + 24) * 5) - 5);
}

TEST_F(picture, the_written_picture_wraps_the_course_into_columns) {
  use_test_segments();
  build(10);
  const stage_map_image strip = draw_stage_map(*m);
  const stage_map_image wrapped = wrap_columns(strip, 100);
  const int columns = (strip.height + 499) / 500;
  EXPECT_EQ(wrapped.height, 500);
  EXPECT_EQ(wrapped.width, columns * strip.width + (columns - 1) * 5);
  // The bottom row of the second column continues from the top row of the first.
  const std::size_t row_bytes = std::size_t(strip.width) * 4;
  const std::size_t strip_row = std::size_t(strip.height - 1 - 500) * row_bytes;
  const std::size_t out_row = (std::size_t(499) * std::size_t(wrapped.width) + std::size_t(strip.width + 5)) * 4;
  EXPECT_TRUE(std::equal(&strip.rgba[strip_row], &strip.rgba[strip_row] + row_bytes, &wrapped.rgba[out_row]));
}

}  // namespace
