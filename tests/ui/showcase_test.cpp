// The showcase screen (tests/assets/scenes/ui_showcase.json) lays out at phone, tall phone and
// landscape sizes with nothing overlapping and nothing off the screen.
#include "engine/ui/ui_screen.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

TEST_F(ui_fixture, the_showcase_lays_out_without_overlap_at_three_screen_shapes) {
  ASSERT_TRUE(rt.load_scene_now("ui_showcase"));
  object* safe = rt.find("ui/safe");
  ASSERT_NE(safe, nullptr);
  const vec2 sizes[] = {{720, 1280}, {1080, 2340}, {1280, 720}};
  for (vec2 s : sizes) {
    screen(s.x, s.y);
    // Only the tall phone gets insets: 2340 is more than 2 x 1080 = 2160, while 1280 is less than
    // 1440 and 720 less than 2560. The other shapes reset them to none.
    set_safe_insets(s.y > s.x * 2 ? safe_insets{0, 120, 0, 90} : safe_insets{});
    const std::string what = std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
    std::vector<std::pair<std::string, screen_rect>> parts;
    // Only direct children of the safe area are gathered, so overlaps deeper in the tree go
    // unnoticed.
    for (std::size_t i = 0; i < safe->child_count(); ++i)
      parts.emplace_back(safe->child(i)->name(), screen_of(safe->child(i)));
    const screen_rect sa = ui_safe_area();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const screen_rect& r = parts[i].second;
      // Half a pixel of slack on each side absorbs rounding in the layout.
      EXPECT_TRUE(r.x >= sa.x - 0.5f && r.y >= sa.y - 0.5f && r.x + r.w <= sa.x + sa.w + 0.5f &&
                  r.y + r.h <= sa.y + sa.h + 0.5f)
          << what << ": " << parts[i].first << " leaves the safe area";
      // Starting at i + 1 tests each pair once and no element against itself.
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_TRUE(r.intersect(parts[j].second).empty())
            << what << ": " << parts[i].first << " overlaps " << parts[j].first;
    }
  }
}
