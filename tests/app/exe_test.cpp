// The real bumpdrive executable: exit statuses, the seed line, the stage option, --screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the built executable through the shell and checks what a caller can see of it: exit status,
// lines on standard output, text on standard error, and files left on disk. The fixture's run()
// builds the command line, redirects both streams into a scratch folder and reads them back into a
// run_result for the tests to compare. The signal tests go round it with a background shell job of
// which just the exit status is kept. Preference, replay and picture files live in the same
// folder, so a later run in a test can read what an earlier one wrote.
struct run_result {
  int status = -1;
  std::vector<std::string> out;
  std::string err;
};

// Reads in binary so that two readings can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder name holds the process id, so test processes running side by side do not share files.
// Tests within one process reuse the name, which works because the destructor removes the folder
// with its contents after each test.
class exe : public ::testing::Test {
 protected:
  exe() : dir(fs::temp_directory_path() / ("bd_exe_" + std::to_string(::getpid()))) { fs::create_directories(dir); }
  ~exe() override { fs::remove_all(dir); }

  // Runs bumpdrive with `args` and, when given, a script file holding `script`.
  run_result run(const std::string& args, const std::string& script = {}, const std::string& env = {}) {
    // env is joined to the program's path with no space between, so a prefix must end in its own
    // space. The shell splits args at spaces, so one string can carry several options.
    std::string cmd = env + std::string(BD_BUMPDRIVE_EXE) + " " + args;
    // An empty script means no --script option at all, not an empty script.
    if (!script.empty()) {
      // The temporary stream closes at the end of this statement, so the script is on disk before
      // the program starts.
      std::ofstream(dir / "s.txt") << script;
      cmd += " --script " + (dir / "s.txt").string();
    }
    // Each run truncates these two files. Results of an earlier run in the same test survive
    // because run_result holds its own copy.
    cmd += " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    run_result r;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. If the shell did not exit normally the
    // status is -1, which matches none of the statuses the tests expect.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(read_all(dir / "out.txt"));
    for (std::string l; std::getline(lines, l);) r.out.push_back(l);
    r.err = read_all(dir / "err.txt");
    return r;
  }
  fs::path dir;
};

// The in-memory store keeps nothing between runs, so these tests cannot affect each other through
// preferences. The first test looks for the seed 42 in the log.
const std::string k_demo = "--headless --scene demo --prefs :memory: --seed 42";

TEST_F(exe, a_passing_script_exits_0_with_its_lines_and_logs_the_seed) {
  // The script has four commands but prints two lines: pref_set and frames are silent on success.
  // The whole output is compared, so a log line that strayed from standard error to standard
  // output would fail here.
  auto r = run(k_demo, "pref_set bestStage int 7\npref_get bestStage\nexpect hero.name == hero\nframes 5\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, (std::vector<std::string>{R"({"pref":"bestStage","value":7})",
                                             R"({"expect":"hero.name == hero","ok":true,"value":"hero"})"}));
  EXPECT_NE(r.err.find("[app] seed 42"), std::string::npos) << r.err;
}

// A failed expect gives 1 and a line that cannot be carried out gives 2, and the higher one stands
// whatever the order. In the second case a passing expect does not lower the 2; in the third the
// later error raises the 1 to 2.
TEST_F(exe, exit_statuses_follow_the_worst_line) {
  struct status_case {
    const char* script;
    int status;
  } cases[] = {
      {"expect hero.name == nobody\n", 1},
      {"no_such_command\nexpect hero.name == hero\n", 2},
      {"expect hero.name == nobody\nget hero.no_field\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto r = run(k_demo, c.script);
    EXPECT_EQ(r.status, c.status);
  }
}

// The two runs are separate processes, so the second can get the name just from the database. The
// quotes inside the script keep "Bo Day" together as one value despite its space.
TEST_F(exe, the_prefs_file_keeps_values_between_runs) {
  const std::string prefs = "--headless --scene demo --prefs " + (dir / "p.sqlite3").string();
  EXPECT_EQ(run(prefs, "pref_set name text \"Bo Day\"\n").status, 0);
  auto r = run(prefs, "pref_get name\n");
  EXPECT_EQ(r.out, (std::vector<std::string>{R"({"pref":"name","value":"Bo Day"})"}));
}

TEST_F(exe, a_whole_stage_plays_to_its_end_and_its_replay_ends_the_same) {
  const std::string rec = (dir / "stage1.replay").string();
  auto played = run("--headless --stage 1 --seed 5 --autopilot --record " + rec);
  EXPECT_EQ(played.status, 0) << played.err;
  // Stops the test before out[0] is read from an empty list.
  ASSERT_EQ(played.out.size(), 1u);
  // rfind with position 0 matches at the start or not at all, so this is a prefix test. The
  // outcome is left open, since the test is about the replay agreeing with it.
  EXPECT_EQ(played.out[0].rfind(R"({"stage":1,"seed":5,"outcome":")", 0), 0u) << played.out[0];
  // No stage or seed is given here: both have to come from the recording for the result line to
  // match.
  auto replayed = run("--headless --replay " + rec);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out);
}

TEST_F(exe, bad_options_exit_2) {
  EXPECT_EQ(run("--headless --replay " + (dir / "missing.replay").string()).status, 2);
  EXPECT_EQ(run("--headless --frobnicate").status, 2);
  EXPECT_EQ(run("--headless --screen 12").status, 2);
  EXPECT_EQ(run("--headless --script " + (dir / "missing.txt").string()).status, 2);
}

TEST_F(exe, without_a_display_a_window_run_says_so_and_runs_headless_for_a_few_seconds) {
  // env -u removes the variables for the child alone and leaves the test process as it was.
  // Without this the result would depend on the machine's desktop session.
  auto r = run("--scene demo --prefs :memory:", {}, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("running 5 s of the scene 'demo' headless"), std::string::npos) << r.err;
}

TEST_F(exe, a_timed_screenshot_writes_the_png_and_a_bounded_run_ends) {
  const std::string shot = (dir / "shot.png").string();
  auto r = run(k_demo + " --screen 64x32 --screenshot " + shot + " --at 0.5 --frames 10");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, (std::vector<std::string>{R"({"screenshot":")" + shot + R"("})"}));
  const std::string png = read_all(shot);
  // The header checks below index up to byte 23. A PNG starts with an 8-byte signature, then the
  // IHDR chunk's length and type, so width fills bytes 16 to 19 and height 20 to 23. Both sizes
  // are below 256, so the last byte of each holds the whole value.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(std::uint8_t(png[19]), 64);  // width, big-endian
  EXPECT_EQ(std::uint8_t(png[23]), 32);  // height
}

TEST_F(exe, whole_stage_runs_that_cannot_be_honoured_exit_2) {
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "broken/scenes");
  // The array and object are left open, so this scene exists but cannot be parsed. The folders
  // must be made first, as ofstream does not create them.
  std::ofstream(dir / "broken/scenes/game.json") << "{\"objects\": [";
  fs::create_directories(dir / "folder.txt");
  struct bad_run {
    std::string args;
    const char* why;
  } cases[] = {
      {"--stage 1 --assets " + (dir / "empty").string(), "an empty asset folder"},
      {"--stage 1 --assets " + (dir / "missing").string(), "a missing asset folder"},
      {"--stage 1 --assets " + (dir / "broken").string(), "a broken game scene"},
      {"--scene demo --script " + (dir / "folder.txt").string(), "a script that is a folder"},
      {"--stage 1 --script " + (dir / "folder.txt").string(), "a script beside a stage"},
      {"--stage 1 --screenshot x.png", "a screenshot beside a stage"},
      {"--stage 1 --at 2", "--at beside a stage"},
      {"--stage 1 --frames 2", "a bounded run beside a stage"},
      {"--scene demo --record x.replay", "--record without a stage"},
      {"--scene demo --locale 12", "a locale that names no language"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto r = run("--headless --prefs :memory: " + c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    // The status alone would not show that a stage had been played before the refusal, so no
    // result line may appear either.
    for (const auto& line : r.out) EXPECT_EQ(line.find("outcome"), std::string::npos) << line;
  }
}

TEST_F(exe, a_replay_that_cannot_be_written_keeps_the_result_line) {
  auto r =
      run("--headless --prefs :memory: --stage 1 --seed 5 --autopilot --record " + (dir / "no/such/x.replay").string());
  // Status 2 reports the lost recording, yet the stage's result line still comes first, followed
  // by the error line.
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.out.size(), 2u) << r.err;
  EXPECT_EQ(r.out[0].rfind(R"({"stage":1,"seed":5,"outcome":")", 0), 0u) << r.out[0];
  EXPECT_EQ(r.out[1].rfind(R"({"error":"cannot write replay)", 0), 0u) << r.out[1];
}

TEST_F(exe, a_locale_option_sets_the_language_of_the_texts) {
  // The two languages are compared with each other and not with fixed numbers, so the test holds
  // whatever number each one has.
  auto r = run("--headless --prefs :memory: --locale ko_KR", "get @localStr.languageNum\n");
  auto fr = run("--headless --prefs :memory: --locale fr", "get @localStr.languageNum\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fr.status, 0) << fr.err;
  EXPECT_NE(r.out, fr.out);
}

TEST_F(exe, stage_numbers_outside_the_accepted_range_are_refused_everywhere) {
  // 1001 is the first number past the upper limit and -1000 the lowest accepted one; the other
  // extremes are the ends of a 32-bit int. Refused changes leave the old value, which the expect
  // after them shows: bestStage stays 1, then stays 20 after 99999.
  auto r = run("--headless --prefs :memory:",
               "call @game.changeStage -2147483648\n"
               "call @game.changeStage 1001\n"
               "set @game.currentStage 2147483647\n"
               "expect @game.currentStage == 1\n"
               "call @map.getMapPool -2147483648\n"
               "call @map.getMapPool 2147483647\n"
               "pref_set bestStage int -2147483648\n"
               "expect @game.bestStage == 1\n"
               "pref_set bestStage int 1001\n"
               "expect @game.bestStage == 1\n"
               "pref_set bestStage int 20\n"
               "set @game.bestStage 99999\n"
               "expect @game.bestStage == 20\n"
               "call @game.changeStage -1000\n"
               "expect @game.currentStage == -1000\n");
  // A refused stage number is logged but is not a script error, so the status stays 0.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, (std::vector<std::string>{
                       R"({"expect":"@game.currentStage == 1","ok":true,"value":1})",
                       R"({"call":"@map.getMapPool","value":0})",
                       R"({"call":"@map.getMapPool","value":0})",
                       R"({"expect":"@game.bestStage == 1","ok":true,"value":1})",
                       R"({"expect":"@game.bestStage == 1","ok":true,"value":1})",
                       R"({"expect":"@game.bestStage == 20","ok":true,"value":20})",
                       R"({"expect":"@game.currentStage == -1000","ok":true,"value":-1000})",
                   }));
  EXPECT_NE(r.err.find("stage -2147483648 is outside -1000..1000"), std::string::npos) << r.err;
}

TEST_F(exe, another_programs_database_named_by_prefs_is_refused_and_left_untouched) {
  const fs::path db = dir / "other.db";
  // Without the sqlite3 program this command exits 0 and creates nothing, which leads to the skip
  // below. If the program is there but fails, the assertion fails instead.
  ASSERT_EQ(std::system(("sqlite3 -version >/dev/null 2>&1 || exit 0; sqlite3 " + db.string() +
                         " 'CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES (1, 2);'")
                            .c_str()),
            0);
  if (!fs::exists(db)) GTEST_SKIP() << "no sqlite3 program to make a foreign database with";
  const std::string before = read_all(db);
  auto r = run("--headless --scene demo --prefs " + db.string(), "pref_set bestStage int 3\n");
  EXPECT_EQ(r.status, 2);
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_NE(r.out[0].find("is not a preference store of this game"), std::string::npos) << r.out[0];
  EXPECT_EQ(read_all(db), before);
  // The refused database must not have been set aside under a name containing "corrupt" either.
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string().find("corrupt"), std::string::npos);
}

// Runs bumpdrive in the background, sends it `sig` after a second, and returns its exit status.
int status_after_signal(const std::string& args, const char* sig, const std::string& feed = {},
                        const char* delay = "1") {
  // The command sits inside single quotes, so feed and args must not contain any. In a pipeline $!
  // is the last process, so the signal reaches bumpdrive and not the feeding command. A
  // non-interactive shell starts background jobs with SIGINT ignored, so a stop by INT needs the
  // program to handle it itself.
  const std::string cmd = "sh -c '" + feed + std::string(BD_BUMPDRIVE_EXE) + " " + args +
                          " >/dev/null 2>&1 & p=$!; sleep " + delay + "; kill -" + sig + " $p; wait $p'";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST_F(exe, stop_signals_end_a_script_run_and_a_stage_run_with_the_store_closed) {
  const std::string prefs = " --prefs " + (dir / "p.sqlite3").string();
  // The value is stored first, then 20 times 3600 seconds of game time keep the run busy until the
  // signal comes.
  std::string hours = "pref_set kept int 5\n";
  for (int i = 0; i < 20; ++i) hours += "seconds 3600\n";
  std::ofstream(dir / "long.txt") << hours;
  const std::string script = " --script " + (dir / "long.txt").string();
  EXPECT_EQ(status_after_signal("--headless" + prefs + script, "TERM"), 128 + SIGTERM);
  EXPECT_EQ(status_after_signal("--headless" + prefs + script, "INT"), 128 + SIGINT);
  // A script read from standard input that never ends: the signal ends the wait for its next line.
  EXPECT_EQ(status_after_signal("--headless" + prefs + " --script -", "TERM", "sleep 3 | "), 128 + SIGTERM);
  // The autopilot drives the whole of stage 50 in a fraction of a second (less as the game gets
  // faster): the signal comes halfway through a drive as long as one just timed.
  const std::string stage_run = "--headless --autopilot --stage 50 --seed 1" + prefs;
  const auto t0 = std::chrono::steady_clock::now();
  // Signal 0 delivers nothing, so this is an undisturbed run that must end with 0. Its duration,
  // shell start included, sets the delay for the interrupted one.
  ASSERT_EQ(status_after_signal(stage_run, "0", {}, "0"), 0);
  const double drive = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const std::string half = std::to_string(drive / 2);
  EXPECT_EQ(status_after_signal(stage_run, "TERM", {}, half.c_str()), 128 + SIGTERM);
  // A fresh process reads the value back, which shows that the store is still readable after the
  // interrupted runs that used it.
  auto r = run("--headless --scene demo" + prefs, "pref_get kept\n");
  EXPECT_EQ(r.out, (std::vector<std::string>{R"({"pref":"kept","value":5})"}));
}

}  // namespace
