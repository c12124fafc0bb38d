// An attempt recorded as its stage, seed and presses plays back to the identical end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "engine/core/state_hash.h"
#include "engine/physics/rigid_body.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "tests/support/stage_session.h"

namespace {

using eng::state_hash;

// What the attempt ended with: the hero, the game and the clocks.
std::uint64_t end_state(eng::runtime& rt) {
  // The values are hashed in a fixed order, so two runs agree only if they are compared through
  // this same sequence.
  state_hash s;
  const hero* h = hero::instance;
  s.add(h->owner()->position());
  s.add(h->owner()->rotation());
  s.add(h->rigid->velocity());
  s.add(h->rigid->angular_velocity());
  s.add(h->gameOverY);
  s.add(h->_boostTimer);
  s.add(int(game::instance->st_game()));
  s.add(int(game::instance->st_play()));
  s.add(game::instance->timeScore);
  // Frame and physics step counts are included, so a run that reaches the same pose after a
  // different number of steps still differs.
  s.add(rt.time().frame_count);
  s.add(rt.time().physics_steps);
  // Drawing the next number shows whether both runs used up the generator equally. The draw itself
  // advances it, so call this once, after play has ended.
  s.add(rt.random().next_u32());
  return s.h;
}

// Holds copies, so a result can be compared after the session that made it is gone.
struct run {
  attempt_result result;
  std::uint64_t hash = 0;
  replay_log log;
};

// Without a log the autopilot drives and the attempt is recorded; with one, both are off and the
// logged presses drive. The stage, seed and time limit are applied the same way in either case.
run play(int stage, std::uint64_t seed, const std::optional<replay_log>& from) {
  stage_session game(seed);
  EXPECT_TRUE(game.loaded());
  attempt_settings s;
  s.stage = stage;
  s.max_seconds = 60;
  s.autopilot = !from;
  s.record = !from;
  s.replay_from = from;
  run r;
  r.result = game.play(s);
  r.hash = end_state(game.rt());
  // Hash and log are both taken while the session is alive, since it ends when this function
  // returns.
  r.log = replay::instance->log;
  return r;
}

TEST(replay, a_recorded_attempt_plays_back_to_the_same_end) {
  const run first = play(3, 17, std::nullopt);
  // At least five presses are needed so that the late variant below has a real second half to
  // shift.
  ASSERT_GT(first.log.presses.size(), 4u);
  EXPECT_EQ(first.log.stage, 3);
  EXPECT_EQ(first.log.seed, 17u);

  // Through the file form, as --record and --replay pass it on.
  const std::string file = (std::filesystem::path(::testing::TempDir()) / "bumpdrive_replay.txt").string();
  ASSERT_TRUE(first.log.save(file));
  const std::optional<replay_log> back = replay_log::load(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->presses, first.log.presses);

  // Plays the log read back from the file, so the exact comparisons of time and hash cover saving
  // and loading too.
  const run again = play(back->stage, back->seed, back);
  EXPECT_EQ(again.result.outcome, first.result.outcome);
  EXPECT_EQ(again.result.seconds, first.result.seconds);
  EXPECT_EQ(again.hash, first.hash);

  // The end state tells presses one frame apart from each other: the second half of the attempt
  // played one frame late ends elsewhere (one press alone may fall where it changes nothing).
  replay_log late = *back;
  // With five presses this starts at index 2 and moves entries 2, 3 and 4. Shifting the whole tail
  // by one frame keeps the frames in order.
  for (std::size_t i = late.presses.size() / 2; i < late.presses.size(); ++i) late.presses[i].frame += 1;
  EXPECT_NE(play(late.stage, late.seed, late).hash, first.hash);
}

TEST(replay, the_file_form_reads_back_and_rejects_other_text) {
  replay_log l;
  l.stage = 12;
  l.seed = 987654321;
  // The last two entries share frame 200 and step 166, so a press and release in one frame must
  // survive in their written order.
  l.presses = {{100, 82, true, true, {360, 960}},
               {104, 86, false, true, {360, 960}},
               {200, 166, true, false, {10.5f, 20.25f}},
               {200, 166, false, false, {10.5f, 20.25f}}};
  const std::optional<replay_log> r = replay_log::parse(l.to_text());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stage, 12);
  EXPECT_EQ(r->seed, 987654321u);
  EXPECT_EQ(r->presses, l.presses);
  EXPECT_FALSE(replay_log::parse("stage 3\nseed 1\n"));
  EXPECT_FALSE(replay_log::parse("bumpdrive-replay 1\ndown 1 2 touch x 3\n"));
  // Comments may stand before the header or after it on the same line, and a log with neither a
  // seed nor presses is still accepted.
  EXPECT_TRUE(replay_log::parse("# a comment\nbumpdrive-replay 1  # header\nstage 2\n"));
}

TEST(replay, positions_are_written_losslessly) {
  replay_log l;
  l.stage = 5;
  // Values that short decimal output would spoil: 1/3 has no finite decimal form, 1e-7 vanishes at
  // a few fixed places, and -0.0 can lose its sign.
  const float xs[] = {359.99997f, 0.1f, 1e-7f, 65535.99f, 1.0f / 3, -0.0f, 12345.678f};
  for (float x : xs) l.presses.push_back({10, 8, true, true, {x, 1000.0f - x}});
  const std::optional<replay_log> r = replay_log::parse(l.to_text());
  ASSERT_TRUE(r);
  ASSERT_EQ(r->presses.size(), l.presses.size());
  for (std::size_t i = 0; i < l.presses.size(); ++i) {
    // Compares the bits of x and y together, because == would accept 0.0 in place of -0.0.
    EXPECT_EQ(std::memcmp(&r->presses[i].position, &l.presses[i].position, sizeof(eng::vec2)), 0)
        << l.presses[i].position.x << " came back as " << r->presses[i].position.x;
  }
  // Written again, the text is the same.
  EXPECT_EQ(r->to_text(), l.to_text());
}

TEST(replay, stages_frames_and_positions_out_of_range_are_refused) {
  // A good header and seed, so each refusal below comes from the body under test.
  const std::string head = "bumpdrive-replay 1\nseed 1\n";
  struct bad_case {
    const char* what;
    std::string body;
  };
  // Several cases sit one past a limit, such as stage 1001 and frame 100000001. Stage -2147483648
  // has no positive counterpart in a 32-bit int, so a range check that negates it first would
  // overflow.
  const bad_case bad[] = {
      {"stage 0", "stage 0\n"},
      {"stage 1001", "stage 1001\n"},
      {"stage 99999", "stage 99999\n"},
      {"stage 2147483647", "stage 2147483647\n"},
      {"stage -2147483648", "stage -2147483648\n"},
      {"stage -1001", "stage -1001\n"},
      {"no stage", ""},
      {"negative frame", "stage 3\ndown -1 0 touch 10 10\n"},
      {"frame too far", "stage 3\ndown 100000001 0 touch 10 10\n"},
      {"negative step", "stage 3\ndown 5 -3 touch 10 10\n"},
      {"position NaN", "stage 3\ndown 5 3 touch nan 10\n"},
      {"position inf", "stage 3\ndown 5 3 touch 10 inf\n"},
      {"position far off", "stage 3\ndown 5 3 touch 1e30 10\n"},
      {"presses out of order", "stage 3\ndown 50 40 touch 10 10\nup 20 16 touch 10 10\n"},
  };
  for (const bad_case& c : bad) EXPECT_FALSE(replay_log::parse(head + c.body)) << c.what;
  // These sit on the limits themselves: stages 1000 and -1000, frame and step 100000000, and
  // positions -65536 and 65536. A press and release both on frame 0 count as in order.
  for (const char* ok :
       {"stage 1\n", "stage 1000\n", "stage -1000\n",
        "stage 3\ndown 0 0 touch 0 0\nup 0 0 touch 0 0\ndown 100000000 100000000 mouse -65536 65536\n"})
    EXPECT_TRUE(replay_log::parse(head + ok)) << ok;
}

}  // namespace
