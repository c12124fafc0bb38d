/*
 * Acts as a leaderboard and achievement service on the device itself: sign-in is a timed event
 * that checks the network, scores go into a local store, and pages are painted over the game. A
 * stored report may unlock achievements and then rebuilds page_rows, the text rows that paint
 * later splits into cells and draws. Reports are accepted only while signed_in is set, and a page
 * opens only when signed in or signing in. on_frame has to keep running, since it delivers the
 * pending sign-in.
 */
#include "engine/platform/game_services.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/assets/text_asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/platform/network.h"
#include "engine/platform/platform_object.h"

namespace eng {

BD_REGISTER_COMPONENT(game_services);

namespace {
// Not owned; null means the local component answers, so whoever installs a client must clear it
// here before destroying it.
game_services_client* g_replacement = nullptr;
std::string g_scores_path = ":memory:";
double now() { return runtime::current()->time().unscaled_time; }
// A name as one cell of a row: the separator cannot appear inside it.
std::string cell_text(std::string s) {
  std::replace(s.begin(), s.end(), '|', '/');
  return s;
}
std::int64_t wall_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

game_services_client& game_services_sdk() { return g_replacement ? *g_replacement : the_game_services(); }
void set_game_services_sdk(game_services_client* c) { g_replacement = c; }
game_services& the_game_services() { return platform_service<game_services>(); }

std::string scores_path_beside(const std::string& pref_path) {
  // Preferences held in memory get scores held in memory; otherwise only the file name is swapped,
  // so "save/prefs.db" gives "save/scores.sqlite3".
  if (pref_path.empty() || pref_path == ":memory:") return ":memory:";
  return (std::filesystem::path(pref_path).parent_path() / "scores.sqlite3").string();
}
void set_scores_path(std::string path) { g_scores_path = std::move(path); }
const std::string& scores_path() { return g_scores_path; }

const game_services_settings& game_services::settings() {
  if (!settings_read_) {
    // Set before the read, so a missing or malformed file is tried and logged once, and the
    // defaults then stand: automatic sign-in after 0.8 seconds and no boards. Changing
    // settings_file after this point has no effect.
    settings_read_ = true;
    const auto text = read_text_asset(settings_file);
    if (!text || !parse_game_services_settings(*text, settings_))
      log("game services", "no settings in '", settings_file, "': no boards");
  }
  return settings_;
}

score_store& game_services::store() {
  // Opened on first use, so the path has to be set before then; a store already open here is kept
  // when g_scores_path changes later.
  if (!store_) store_ = open_score_store(g_scores_path);
  return *store_;
}

void game_services::initialise_package() {
  if (package_started) return;
  package_started = true;
  if (settings().auto_sign_in) initialise();
}

void game_services::initialise() {
  if (signed_in || signing_in) return;
  signing_in = true;
  // The event is due on the unscaled clock, the same one on_frame passes to run: asked at 10.0
  // with a delay of 0.8, it is due at 10.8. The network is checked then, not when sign-in is
  // requested.
  events_.at(now() + settings().sign_in_delay, [this] {
    signing_in = false;
    // Without a network sign-in fails quietly, as the client's does; the game asks again later.
    if (!the_network().reachable()) {
      ++failed_sign_ins;
      return;
    }
    signed_in = true;
    refresh_rows();
  });
}

void game_services::report_score(std::int64_t score, const std::string& board) {
  const board_setting* b = settings().board(board);
  // A report that is both signed out and for an unknown board counts once in dropped, and only the
  // unknown board is logged.
  if (!signed_in || !b) {
    ++dropped;
    if (!b) log("game services", "a score for the unknown board '", board, "' was dropped");
    return;
  }
  if (!store().add({b->id, score, wall_ms()})) {
    ++dropped;
    return;
  }
  ++reports;
  unlock_from(*b, score);
  refresh_rows();
}

// Both limits are inclusive: with at_most 30000, a report of 30000 unlocks and 30001 does not. The
// unlocked check keeps a later report from unlocking, and stamping, the same achievement again.
void game_services::unlock_from(const board_setting& b, std::int64_t value) {
  for (const auto& a : settings().achievements)
    if (a.board == b.name && value >= a.at_least && value <= a.at_most && !store().unlocked(a.id))
      store().unlock(a.id, wall_ms());
}

void game_services::open_page(std::string p) {
  ++show_requests;
  // Signed out with no sign-in under way there is nothing to show: the page stays closed, so that
  // the game's own message (no network) is what the player sees.
  if (!signed_in && !signing_in) return;
  // Set before the rows are built, because refresh_rows reads it to choose what to list. While
  // sign-in is pending the page still opens, and paint shows the waiting message.
  page = std::move(p);
  refresh_rows();
  native_screens::get().open(this);
}

void game_services::show_board(const std::string& board) { open_page("board:" + board); }
void game_services::show_all_boards() { open_page("boards"); }
void game_services::show_achievements() { open_page("achievements"); }

void game_services::close_page() {
  if (page.empty()) return;
  page.clear();
  page_rows.clear();
  native_screens::get().close(this);
}

std::string game_services::format_value(const board_setting& b, std::int64_t v) {
  if (!b.time_ms) return std::to_string(v);
  char buf[32];
  // The remainder is padded to three digits: 5007 becomes "5.007 s", where an unpadded 7 would
  // read as 5.7.
  std::snprintf(buf, sizeof buf, "%lld.%03lld s", static_cast<long long>(v / 1000), static_cast<long long>(v % 1000));
  return buf;
}

// The rows of the page: what it shows, and what automation reads.
void game_services::refresh_rows() {
  page_rows.clear();
  my_row_ = -1;
  if (page.empty()) return;
  const auto& s = settings();
  if (page == "boards") {
    for (const auto& b : s.boards) {
      const auto best = signed_in ? store().best(b.id, b.lower_is_better) : std::nullopt;
      page_rows.push_back(b.title + "|" + (best ? format_value(b, *best) : "-"));
    }
  } else if (page == "achievements") {
    for (const auto& a : s.achievements)
      page_rows.push_back(a.title + "|" + (signed_in && store().unlocked(a.id) ? "unlocked" : "locked"));
  } else if (const board_setting* b = s.board(page.substr(6)); b && signed_in) {
    struct row {
      std::string name;
      std::int64_t value;
      bool mine;
    };
    // Rivals go in first and the sort is stable, so on a tie the rival stays above the player.
    // With rivals at 900 and 700, a best of 800 and higher being better, the player gets rank 2
    // and my_row_ is 1. Equal values still take successive ranks.
    std::vector<row> rows;
    for (const auto& [name, value] : b->rivals) rows.push_back({name, value, false});
    if (const auto best = store().best(b->id, b->lower_is_better)) rows.push_back({s.player, *best, true});
    std::stable_sort(rows.begin(), rows.end(), [b](const row& x, const row& y) {
      return b->lower_is_better ? x.value < y.value : x.value > y.value;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
      page_rows.push_back(std::to_string(i + 1) + "|" + cell_text(rows[i].name) + "|" + std::to_string(rows[i].value));
      if (rows[i].mine) my_row_ = int(i);
    }
  }
}

screen_rect game_services::close_rect(int width, int height) {
  (void)height;
  // Shared by paint and tap so the drawn and touched areas agree; at width 1080 the box runs from
  // x 968 to 1056.
  return {float(width) - 88 - 24, 40, 88, 88};
}

void game_services::on_create() {
  set_singleton("game_services", this);
  runtime::current()->keep_across_loads(owner());
}

void game_services::on_frame() { events_.run(now()); }

void game_services::on_destroy() {
  // native_screens keeps raw pointers, so the page must leave its list before this object goes;
  // get() needs a current runtime, hence the test.
  if (runtime::current()) native_screens::get().close(this);
  if (find_singleton("game_services") == this) set_singleton("game_services", nullptr);
}

void game_services::tap(vec2 p, int width, int height) {
  if (inside(close_rect(width, height), p)) return close_page();
  // On the list of boards a row opens its board.
  if (page != "boards" || !signed_in) return;
  // These must match the list origin and row pitch in paint. A press at y 330 gives (330 - 200) /
  // 120, index 1, the second board; the gap below a row counts as part of it.
  const float y0 = 200, row_h = 120;
  if (p.y < y0) return;
  const std::size_t i = std::size_t((p.y - y0) / row_h);
  if (i < settings().boards.size()) open_page("board:" + settings().boards[i].name);
}

void game_services::paint(draw2d& d, int width, int height) {
  const float w = float(width), h = float(height);
  const color ink{1, 1, 1, 1}, soft{0.75f, 0.8f, 0.9f, 1}, band{0.13f, 0.55f, 0.42f, 1};
  d.rect({0, 0, w, h}, {0.07f, 0.09f, 0.12f, 1});
  d.rect({0, 0, w, 168}, band);
  const auto& s = settings();
  std::string title = page == "boards" ? "Leaderboards" : page == "achievements" ? "Achievements" : "Leaderboard";
  const board_setting* b = page.rfind("board:", 0) == 0 ? s.board(page.substr(6)) : nullptr;
  if (b) title = b->title;
  d.text(title, {40, 56, w - 200, 70}, {54, ink, text_align::left});
  draw_close_control(d, close_rect(width, height), {0, 0, 0, 0.3f});
  if (!signed_in) {
    const char* msg = signing_in ? "Signing in..." : "Not signed in";
    d.text(msg, {40, h / 2 - 40, w - 80, 80}, {40, soft, text_align::center});
    return;
  }
  if (page.rfind("board:", 0) == 0 && !b) {
    d.text("No such leaderboard", {40, h / 2 - 40, w - 80, 80}, {40, soft, text_align::center});
    return;
  }
  float y = 200;
  const float row_h = 120;
  for (const std::string& row : page_rows) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    // Cuts the row at each separator and leaves the last cell for the line after the loop:
    // "2|You|800" gives "2", "You" and "800".
    for (std::size_t k; (k = row.find('|', start)) != std::string::npos; start = k + 1)
      cells.push_back(row.substr(start, k - start));
    cells.push_back(row.substr(start));
    const screen_rect r{24, y, w - 48, row_h - 16};
    const bool mine = b && int(&row - page_rows.data()) == my_row_;
    d.rect(r, mine ? color{1, 0.78f, 0.3f, 0.95f} : color{1, 1, 1, 0.07f});
    const color text = mine ? color{0.1f, 0.1f, 0.15f, 1} : ink;
    if (b && cells.size() == 3) {
      d.text(cells[0], {r.x + 20, r.y + 28, 80, 60}, {40, text, text_align::left});
      d.text(cells[1], {r.x + 110, r.y + 28, 300, 60}, {40, text, text_align::left});
      std::int64_t v = 0;
      std::from_chars(cells[2].data(), cells[2].data() + cells[2].size(), v);
      d.text(format_value(*b, v), {r.x + r.w - 300, r.y + 28, 280, 60},
             {40, text, text_align::right});
    } else if (cells.size() == 2) {
      const bool on = cells[1] == "unlocked";
      d.text(cells[0], {r.x + 20, r.y + 28, r.w - 300, 60}, {38, text, text_align::left});
      const color tag = page == "achievements" ? (on ? color{0.45f, 0.9f, 0.6f, 1} : soft) : ink;
      d.text(page == "achievements" ? (on ? "Unlocked" : "Locked") : cells[1], {r.x + r.w - 280, r.y + 28, 260, 60},
             {36, tag, text_align::right});
    }
    y += row_h;
    // Stops before a row would run off the bottom: at height 800 the last row drawn starts at 680.
    if (y > h - row_h) break;
  }
  if (page_rows.empty()) d.text("No scores yet", {40, 260, w - 80, 60}, {36, soft, text_align::center});
}

void game_services::visit(field_visitor& v) {
  v("settings_file", settings_file);
  v("package_started", package_started);
  v("signing_in", signing_in);
  v("signed_in", signed_in);
  v("failed_sign_ins", failed_sign_ins);
  v("page", page);
  v("page_rows", page_rows);
  v("reports", reports);
  v("show_requests", show_requests);
  v("dropped", dropped);
  v.op("close_page", [this] { close_page(); });
  v.op("sign_out", [this] { signed_in = false; });
}

}  // namespace eng
