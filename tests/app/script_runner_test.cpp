// The automation interpreter in-process: the documented lines, the exit statuses, input and frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/time.h"
#include "tests/app/script_fixture.h"

namespace probe_test {
namespace {

using lines = std::vector<std::string>;

class script_runner : public script_fixture {};

// The byte order mark is a literal of its own because a raw string would keep its escapes as plain
// text. Of the 17 commands, 11 print a line: the two pref_set, the two set, the call of bump,
// which returns nothing, and pref_clear are silent when they succeed.
TEST_F(script_runner, prefs_and_an_expect_give_the_documented_lines_and_status_0) {
  auto r =
      run("\xEF\xBB\xBF"
          R"(# a comment line after a byte order mark
pref_set bestStage int 12
pref_set name text "Ann Lee"   # trailing comment
pref_get bestStage
pref_get name
pref_get missing
expect @probe.count == 3
get @probe.offset
set @probe.feeling happy
get @probe.feeling
call @probe.sum 2 5
call @probe.bump 1
get @probe.target
set @probe.target null
get @probe.target
log "all done"
pref_clear
pref_get bestStage
)");
  // Compares the whole list, so an extra, absent or reordered line fails too. An object reference
  // prints as its path, an empty one as null, and an enum as its name.
  EXPECT_EQ(r.lines, (lines{
                         R"({"pref":"bestStage","value":12})",
                         R"({"pref":"name","value":"Ann Lee"})",
                         R"({"pref":"missing","value":null})",
                         R"({"expect":"@probe.count == 3","ok":true,"value":3})",
                         R"({"get":"@probe.offset","value":[1.0,2.0,3.0]})",
                         R"({"get":"@probe.feeling","value":"happy"})",
                         R"({"call":"@probe.sum","value":7})",
                         R"({"get":"@probe.target","value":"rig/b"})",
                         R"({"get":"@probe.target","value":null})",
                         R"({"log":"all done"})",
                         R"({"pref":"bestStage","value":null})",
                     }));
  // Reading a preference that was never set prints null and is no error, or the status would be 2
  // here.
  EXPECT_EQ(r.status, 0);
  // The initial 3 plus the 1 from bump; the expect ran before that call and so still saw 3.
  EXPECT_EQ(probe->count, 4);
}

// The order of lines within a script matters to the cases: a passing check after a failed one
// leaves the status at 1, a passing check after an error leaves it at 2, and an error after a
// failed check raises 1 to 2. The scripts share one scene, so the checks against 3 rely on no
// earlier script having changed count.
TEST_F(script_runner, exit_status_is_1_after_a_failed_check_and_2_after_an_error_which_wins) {
  struct status_case {
    const char* script;
    int status;
  } cases[] = {
      {"expect @probe.count == 3\n", 0},
      {"expect @probe.count > 5\nexpect @probe.count == 3\n", 1},
      {"until @probe.count == 99 0.5\n", 1},
      {"frobnicate\nexpect @probe.count == 3\n", 2},
      {"expect @probe.count == 4\nget nowhere.x\n", 2},
      {"get @probe.nothing\n", 2},
      {"frames -1\n", 2},
      {"frames 1 2\n", 2},
      {"expect @probe.label < 3\n", 2},
      {"pref_set k float 1\n", 2},
      {"key home\n", 2},
      {"load_scene nowhere\n", 2},
      {"set @probe.count \"lots\"\n", 2},
      {"get \"unclosed\n", 2},
      {"set @probe.offset [1, 2\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(c.script).status, c.status);
  }
}

TEST_F(script_runner, an_error_prints_its_line_and_the_script_carries_on) {
  auto r = run("get @probe.count\nbogus 1 2\nget @probe.label\n");
  // ASSERT instead of EXPECT, since the lines below index into the result and must not run if it
  // is shorter.
  ASSERT_EQ(r.lines.size(), 3u);
  // Script lines are numbered from 1, so the second one reports 2.
  EXPECT_EQ(r.lines[1], R"({"error":"unknown command 'bogus'","line":2})");
  EXPECT_EQ(r.lines[2], R"({"get":"@probe.label","value":"probe"})");
}

// Worked through at 60 frames a second: 10 frames, then 0.5 s adds 30 to make 40. The first until
// needs 20 more to reach 60, which is 0.333333 s. The second asks for a count already passed, so
// it runs its full second, 60 frames, and gives up at 120.
TEST_F(script_runner, frames_seconds_and_until_advance_the_fixed_frame_time) {
  auto r = run("frames 10\nseconds 0.5\nuntil @probe.frames >= 60 5\nuntil @probe.frames == 10 1\n");
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], R"({"until":"@probe.frames >= 60","ok":true,"t":0.333333,"value":60})");
  EXPECT_EQ(r.lines[1], R"({"until":"@probe.frames == 10","ok":false,"t":1.0,"value":120})");
  EXPECT_EQ(r.status, 1);
  // 120 frames make 2 s. The tolerance allows for rounding when many steps of 1/60 s are added up.
  EXPECT_NEAR(rt.time().unscaled_time, 2.0, 1e-4);
}

// A path that does not resolve yet counts as "not true so far" for until, whereas get on an
// unknown object is an error. The wait itself advances the frames that let the delayed call fire
// at 0.5 s, well inside the limit of 2 s.
TEST_F(script_runner, until_waits_for_an_object_that_comes_later) {
  probe->invoke_after(0.5, [this] { rt.create("late"); });
  auto r = run("until late.active == true 2\n");
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_NE(r.lines[0].find(R"("ok":true)"), std::string::npos) << r.lines[0];
  EXPECT_EQ(r.status, 0);
}

// A press counts once, in the frame that first sees it, while held counts the frames in which the
// pointer is still down. With mouse_down, three frames, mouse_up and one more frame, that gives 1
// press and 3 held frames, the release frame adding none. A hold of 0.5 s gives 30 at 60 frames a
// second.
TEST_F(script_runner, touches_and_clicks_reach_the_game_as_pointer_presses) {
  struct input_case {
    const char* script;
    int presses, held_frames;
  } cases[] = {
      {"touch_down 10 20\ntouch_up\nframes 1\n", 1, 0},  // press and release inside one frame
      {"tap 100 200\nframes 2\n", 1, 1},
      {"mouse_down 5 5\nframes 3\nmouse_up\nframes 1\n", 1, 3},
      {"hold 0.5\nframes 1\n", 1, 30},
      {"touch_down 1 1 3\nframes 2\ntouch_up 3\n", 0, 0},  // finger 3 is not the primary pointer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The cases share one probe, so the counts of the case before must be cleared.
    probe->presses = probe->held_frames = 0;
    EXPECT_EQ(run(c.script).status, 0);
    EXPECT_EQ(probe->presses, c.presses);
    EXPECT_EQ(probe->held_frames, c.held_frames);
  }
}

// One key press is seen in one frame, so backs stays at 1 although three frames run. The pause and
// resume commands are followed by no frames command, so their callbacks must not depend on one.
TEST_F(script_runner, the_back_key_and_app_pause_reach_the_components) {
  auto r = run("key back\nframes 3\napp_pause\napp_resume\napp_pause\nexpect @probe.backs == 1\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(probe->pauses, 2);
  EXPECT_EQ(probe->resumes, 1);
}

TEST_F(script_runner, dump_prints_one_object_with_every_component) {
  auto r = run("dump @probe/a\ndump other\n");
  ASSERT_EQ(r.lines.size(), 2u);
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
  // the fields after layer are left open. The path @probe/a starts at the object that carries the
  // singleton, here rig.
  EXPECT_EQ(r.lines[0].rfind(R"({"dump":"@probe/a","object":{"name":"a","tag":"Untagged","layer":0,)", 0), 0u)
      << r.lines[0];
  EXPECT_NE(r.lines[0].find(R"("components":[])"), std::string::npos);
  EXPECT_NE(r.lines[1].find(R"({"type":"app_probe","enabled":true,"fields":{"count":3,"speed":1.5,)"),
            std::string::npos)
      << r.lines[1];
  // The names come in the order in which visit registers them.
  EXPECT_NE(r.lines[1].find(R"("operations":["bump","sum","feel","reset"])"), std::string::npos);
}

TEST_F(script_runner, screenshot_writes_a_png_of_the_screen_size) {
  const auto file = std::filesystem::temp_directory_path() / "bd_script_shot.png";
  // Removes a picture left by an earlier run, which could otherwise pass for the one written now.
  std::filesystem::remove(file);
  auto r = run("screenshot " + file.string() + "\nscreenshot /no/such/dir/x.png\n");
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], R"({"screenshot":")" + file.string() + R"("})");
  EXPECT_NE(r.lines[1].find("cannot write screenshot"), std::string::npos);
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just to the end of the height in a PNG header. They start as zeros, so a file
  // that is absent or too short fails the checks below instead of leaving stray values.
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  // Byte 0 of the signature is not a letter; the three letters follow it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  // PNG stores numbers with the highest byte first. A width of 720 is the bytes 0, 0, 2, 208, and
  // 2 * 256 + 208 = 720. Shifting the bytes one by one gives the same answer whatever the byte
  // order of the machine.
  const auto be32 = [&](int at) {
    return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
  };
  EXPECT_EQ(be32(16), 720);
  EXPECT_EQ(be32(20), 1280);
  std::filesystem::remove(file);
}

// After the rename no object is called rig, so the last get can succeed only if load_scene has
// built a new one by then. The fixture's probe pointer was taken from the first scene and is not
// used after this run.
TEST_F(script_runner, load_scene_replaces_the_scene) {
  auto r = run("set rig.name gone\nload_scene probe\nget rig.name\n");
  EXPECT_EQ(r.lines, (lines{R"({"get":"rig.name","value":"rig"})"}));
}

TEST_F(script_runner, values_print_in_their_documented_forms) {
  // 0.1f is not exactly 0.1; widened to double it is about 0.100000001. The expected 0.1 therefore
  // requires printing with float precision.
  probe->speed = 0.1f;
  auto r = run(
      "get @probe.speed\nget @probe.tint\nget @probe.items\nget len(@probe.items)\nget @probe.items[1].children\n"
      "set @probe.offset [0.5, -2, 1e3]\nget @probe.offset\nset @probe.label \"tab\\tquote\\\"\"\nget @probe.label\n");
  // The len line uses the delimiter x because its text contains a parenthesis followed by a quote,
  // which would end a plain raw string early. The label passes through escapes twice: the script
  // parser turns them into a real tab and quote, and the output escapes them again.
  EXPECT_EQ(r.lines, (lines{
                         R"({"get":"@probe.speed","value":0.1})",
                         R"({"get":"@probe.tint","value":[1.0,0.5,0.0,1.0]})",
                         R"({"get":"@probe.items","value":["rig/a","rig/b"]})",
                         R"x({"get":"len(@probe.items)","value":2})x",
                         R"({"get":"@probe.items[1].children","value":["rig/b/c"]})",
                         R"({"get":"@probe.offset","value":[0.5,-2.0,1000.0]})",
                         R"({"get":"@probe.label","value":"tab\tquote\""})",
                     }));
}

// Random lines, from made-up words and from raw bytes, never crash the interpreter.
// Setters and operations of every parameter kind, beside the probe on its object.
class arg_probe : public eng::component {
 public:
  // Not owned. The lambdas below use it without a null check, so it must be set before a script
  // reads, sets or calls one of these members.
  probe_test::app_probe* p = nullptr;
  void visit(eng::field_visitor& v) override {
    v.prop(
        "mood_set", [this] { return p->feeling; }, [this](probe_test::mood m) { p->feeling = m; });
    v.prop(
        "speed_set", [this] { return p->speed; }, [this](float f) { p->speed = f; });
    v.prop(
        "flag_set", [this] { return p->flag; }, [this](bool b) { p->flag = b; });
    v.op("scale", [this](float f) { p->speed *= f; });
    v.op("rename", [this](std::string s) { p->label = s; });
    v.op("shift", [this](eng::vec3 d) { p->offset += d; });
    // The parameter is narrower than count on purpose of range: 40000 fits an int but not a 16-bit
    // short and has to be refused, while -300 fits both.
    v.op("small", [this](short n) { p->count = n; });
  }
};

TEST_F(script_runner, set_and_call_refuse_arguments_of_the_wrong_kind_or_number) {
  // Added to the probe's own object, so that a path such as @probe.mood_set finds a member that
  // app_probe itself does not have.
  probe->owner()->add_component<arg_probe>()->p = probe;
  const char* bad[] = {
      "set @probe.mood_set bogus", "set @probe.mood_set 99",    "set @probe.mood_set -1",
      "set @probe.mood_set 1.5",   "set @probe.mood_set [1,2]", "set @probe.doubled abc",
      "set @probe.doubled 7.9",    "set @probe.doubled [1,2]",  "set @probe.doubled 4294967296",
      "set @probe.doubled true",   "set @probe.speed_set abc",  "set @probe.speed_set 1e300",
      "set @probe.speed_set [1]",  "set @probe.flag_set 2",     "set @probe.flag_set maybe",
      "call @probe.bump",          "call @probe.bump abc",      "call @probe.bump [1,2]",
      "call @probe.bump 7.9",      "call @probe.bump 1 2",      "call @probe.bump \"3x\"",
      "call @probe.sum 1",         "call @probe.sum 1 2 3",     "call @probe.feel sad",
      "call @probe.feel 3",        "call @probe.reset 1",       "call @probe.scale x",
      "call @probe.rename 5",      "call @probe.rename [1]",    "call @probe.shift [1,2]",
      "call @probe.shift [1,2,x]", "call @probe.shift 1",       "call @probe.small 40000",
      "call @probe.small -40000",
  };
  // A refused line must print one error and change nothing. Comparing values would not be enough:
  // 7.9 cut to 7 would make doubled store 3, which count already holds, so the status and the
  // error line are checked as well. Similarly, 4294967296 is 2 to the power 32 and would wrap to 0
  // in a 32-bit int.
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    const int count = probe->count;
    const float speed = probe->speed;
    const auto feeling = probe->feeling;
    auto r = run(std::string(line) + "\n");
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].rfind(R"({"error":)", 0), 0u) << r.lines[0];
    EXPECT_EQ(probe->count, count);
    EXPECT_EQ(probe->speed, speed);
    EXPECT_EQ(probe->feeling, feeling);
  }
  const char* good[] = {"set @probe.mood_set happy",  "set @probe.mood_set 1",     "set @probe.doubled 8.0",
                        "set @probe.speed_set 2",     "set @probe.flag_set true",  "call @probe.bump -2",
                        "call @probe.feel angry",     "call @probe.feel 2",        "call @probe.scale 0.5",
                        "call @probe.rename \"a b\"", "call @probe.shift [1,2,3]", "call @probe.small -300"};
  // These lines build on one another. For count, doubled 8.0 stores 4, bump -2 makes it 2, and
  // small -300 replaces it, which gives the final value checked below. The last change to feeling
  // is feel 2, the index of happy.
  for (const char* line : good) {
    SCOPED_TRACE(line);
    auto r = run(std::string(line) + "\n");
    EXPECT_EQ(r.status, 0);
    // The macro evaluates the streamed text only on failure, when there is at least one line, so
    // indexing the first is valid.
    EXPECT_TRUE(r.lines.empty()) << r.lines[0];
  }
  EXPECT_EQ(probe->count, -300);
  EXPECT_EQ(probe->feeling, probe_test::mood::happy);
  EXPECT_EQ(probe->label, "a b");
}

// A store that keeps every write waiting, as one whose file another process holds or may not write.
class stuck_store final : public eng::pref_store {
 public:
  // One key and one number are enough, because the test reads bestStage back before another write
  // replaces the key.
  std::int32_t get_int(std::string_view k, std::int32_t def) const override { return k == key ? value : def; }
  void set_int(std::string_view k, std::int32_t v) override { key = k, value = v; }
  std::string get_text(std::string_view, std::string_view def) const override { return std::string(def); }
  void set_text(std::string_view k, std::string_view) override { key = k; }
  bool has(std::string_view k) const override { return k == key; }
  void delete_all() override { key.clear(); }
  void remove(std::string_view) override {}
  // Stays at 1 even after delete_all, so that clearing the store also counts as a write still
  // waiting.
  std::size_t pending_writes() const override { return 1; }
  // Gives up at once instead of waiting, which keeps the test quick, and records the time limit it
  // was offered so the test can check it.
  bool flush(double max_seconds, const std::function<bool()>&) override {
    waited = max_seconds;
    return false;
  }
  std::string pending_reason() const override { return "the file is read-only"; }
  std::string key;
  std::int32_t value = 0;
  double waited = 0;
};

TEST_F(script_runner, a_store_write_that_cannot_reach_the_file_is_an_error) {
  stuck_store stuck;
  eng::set_prefs(&stuck);
  auto r = run("pref_set bestStage int 20\npref_get bestStage\npref_set name text x\npref_clear\n");
  // Put back before the assertions, since a failing ASSERT returns from the test and would leave
  // the global pointer on a local object that is gone.
  eng::set_prefs(store.get());
  EXPECT_EQ(r.status, 2);
  // Starts at 0, so a larger value shows that the runner called flush and granted it some time.
  EXPECT_GT(stuck.waited, 0);
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0], R"({"error":"could not save bestStage: the file is read-only","line":1})");
  EXPECT_EQ(r.lines[1], R"({"pref":"bestStage","value":20})");  // the run reads what it wrote
  EXPECT_EQ(r.lines[2], R"({"error":"could not save name: the file is read-only","line":3})");
  EXPECT_EQ(r.lines[3], R"({"error":"could not save the cleared store: the file is read-only","line":4})");
}

TEST_F(script_runner, random_garbage_never_crashes) {
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 gen(1234);
  const char* tokens[] = {"frames",
                          "seconds",
                          "until",
                          "touch_down",
                          "touch_up",
                          "mouse_down",
                          "mouse_up",
                          "tap",
                          "hold",
                          "key",
                          "back",
                          "app_pause",
                          "app_resume",
                          "pref_set",
                          "pref_get",
                          "pref_clear",
                          "get",
                          "set",
                          "call",
                          "expect",
                          "dump",
                          "load_scene",
                          "log",
                          "int",
                          "text",
                          "==",
                          "!=",
                          "<=",
                          ">",
                          "@probe",
                          "@probe.count",
                          "@probe.numbers[1]",
                          "@probe.items[9].x",
                          "len(@probe.numbers)",
                          "rig/b/c.parent.name",
                          "@probe.bump",
                          "@probe.feel",
                          "[1,2,3]",
                          "[[[",
                          "]",
                          "\"",
                          "\"a b\"",
                          "#",
                          "0",
                          "1",
                          "-1",
                          "0.02",
                          "1e308",
                          "nan",
                          "inf",
                          "9999999999999",
                          "null",
                          "true",
                          "@",
                          ".",
                          "..",
                          "[",
                          "probe",
                          "x.y.z",
                          "@probe.target",
                          "rig",
                          "other.label",
                          "@probe.offset",
                          "happy"};
  // Must grow with the leading block of tokens: log is the 23rd entry. The screenshot command is
  // not in the list, so lines made of tokens ask for no image file.
  const std::size_t commands = 23;  // the first tokens are the command names
  // Both bounds of the distribution are inclusive, hence the - 1.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1), pick_command(0, commands - 1);
  std::uniform_int_distribution<int> len(0, 6), byte(0, 255), kind(0, 3);
  std::string script;
  for (int i = 0; i < 600; ++i) {
    std::string line;
    // Of the four equally likely values, 0 gives raw bytes, 1 gives tokens with no command put
    // first, and 2 and 3 start with an entry from the command block.
    const int k = kind(gen);
    if (k == 0) {
      for (int n = len(gen) * 4; n > 0; --n) line += char(byte(gen));
      // A newline among the bytes would split the line in two; without it each round adds exactly
      // one script line of 0 to 24 bytes.
      std::erase(line, '\n');
    } else {
      // Mostly a real command with made-up arguments, sometimes glued together without blanks.
      if (k > 1) line = std::string(tokens[pick_command(gen)]) + " ";
      // A blank follows unless kind draws 0, so about one token in four is glued to the next.
      for (int n = len(gen); n > 0; --n) line += std::string(tokens[pick(gen)]) + (kind(gen) ? " " : "");
    }
    script += line + "\n";
  }
  // The 600 lines run as one script, so each meets whatever state the lines before it left behind.
  auto r = run(script);
  EXPECT_GE(r.status, 0);
  EXPECT_LE(r.status, 2);
  EXPECT_EQ(r.status, 2);  // some of it is surely wrong
  // However odd the input, a printed line must still begin as a JSON object; a raw line break
  // leaking into the output would show up here.
  for (const auto& l : r.lines) EXPECT_EQ(l.front(), '{') << l;
}

}  // namespace
}  // namespace probe_test
