/*
 * Owns the skin table, the stored state of each skin and the wait for the next time skin. A skin
 * number is a row position in the filtered table, while states are stored under the skin's code,
 * so reordering rows changes numbers but not ownership. Stage skins depend on the best stage; time
 * skins are offered one at a time, and timeSkinNum names the one that the single stored start time
 * applies to. Granting it picks the next and restarts the wait.
 */
#include "src/skins/skin_manager.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/singletons.h"
#include "engine/prefs/pref_store.h"
#include "src/audio/sound_manager.h"
#include "src/data/pref_keys.h"
#include "src/game/game.h"
#include "src/skins/ui_cars.h"

BD_REGISTER_COMPONENT(skin_manager);

skin_manager* skin_manager::instance = nullptr;
csv_table skin_manager::ar_skin;

namespace {
bool loaded = false;

const std::string& cell_text(const csv_row& r, std::string_view col) {
  // Static, so the returned reference stays valid when the column is missing.
  static const std::string none;
  auto it = r.find(col);
  return it == r.end() ? none : it->second.text();
}

// A stage number from a cell: an integer, or a decimal whose value is whole ("4.0").
std::optional<int> whole_number(const csv_row& r, std::string_view col) {
  auto it = r.find(col);
  if (it == r.end()) return std::nullopt;
  const csv_cell& c = it->second;
  if (c.is_int()) return c.int_value();
  // Converting to an integer and back shows whether a fraction was lost: 4.0 still equals 4 and is
  // accepted, 4.5 does not and is refused.
  if (c.is_decimal() && c.decimal_value() == decimal::from_int(c.decimal_value().to_int64()))
    return c.decimal_value().to_int();
  return std::nullopt;
}

// The bounds check behind the accessors by number: any negative or too large n gives null, which
// they turn into an empty or default result. The pointer goes into ar_skin and must not be kept
// across a load().
const csv_row* row(int n) {
  const csv_table& t = skin_manager::catalogue();
  return n >= 0 && std::size_t(n) < t.size() ? &t[std::size_t(n)] : nullptr;
}
}  // namespace

void skin_manager::load() {
  ar_skin = CSVReader::Read("skin");
  std::set<std::string, std::less<>> seen;
  // Filtering shifts the rows that follow, so it must finish before anyone uses a skin number.
  std::erase_if(ar_skin, [&](const csv_row& r) {
    const std::string& c = cell_text(r, "code");
    if (c.empty()) return true;
    if (!seen.insert(c).second) {
      // Two rows with one code would share one stored state and one model: the first one stands.
      eng::log("skin_manager", "table skin: code '", c, "' repeats an earlier row; the later row is left out");
      return true;
    }
    return false;
  });
  // Reads ar_skin directly: loaded is still false here, so going through catalogue() would start
  // load() again.
  for (const csv_row& r : ar_skin)
    if (cell_text(r, "prodType") == "s" && !whole_number(r, "prodValue"))
      eng::log("skin_manager", "table skin: '", cell_text(r, "code"), "' has prodValue '", cell_text(r, "prodValue"),
               "', not a whole number; it stays locked");
  loaded = true;
}

const csv_table& skin_manager::catalogue() {
  // Allows the static queries to work before any skin_manager has been created.
  if (!loaded) load();
  return ar_skin;
}

std::string skin_manager::code(int n) {
  const csv_row* r = row(n);
  return r ? cell_text(*r, "code") : std::string();
}

std::string skin_manager::nameCode(int n) {
  const csv_row* r = row(n);
  return r ? cell_text(*r, "name") : std::string();
}

std::string skin_manager::prodType(int n) {
  const csv_row* r = row(n);
  return r ? cell_text(*r, "prodType") : std::string();
}

std::optional<int> skin_manager::stageNeeded(int n) {
  const csv_row* r = row(n);
  return r ? whole_number(*r, "prodValue") : std::nullopt;
}

int skin_manager::state(int n) {
  const csv_row* r = row(n);
  if (!r) return pref_keys::skin_state_default;
  return eng::prefs().get_int(pref_keys::skin(cell_text(*r, "code")), pref_keys::skin_state_default);
}

void skin_manager::set_state(int n, int s) {
  if (const csv_row* r = row(n)) eng::prefs().set_int(pref_keys::skin(cell_text(*r, "code")), s);
}

int skin_manager::bestStage() {
  // The running game's value comes first; the stored one serves scenes without a game.
  return game::instance ? game::instance->bestStage()
                        : eng::prefs().get_int(pref_keys::best_stage, pref_keys::best_stage_default);
}

bool skin_manager::canUnlockSkin() const {
  bool a = false;
  const int best = bestStage();
  const int count = int(catalogue().size());
  for (int n = 0; n < count && !a; ++n) {
    if (prodType(n) != "s") continue;
    const std::optional<int> need = stageNeeded(n);
    // The same strict comparison as in skinList::check: with a best stage of 4, a skin needing
    // stage 3 counts and one needing stage 4 does not.
    if (need && *need < best && state(n) < state_owned) a = true;
  }
  if (timeSkinNum < 0) return a;
  // timeSkinNum keeps its value once every time skin is owned, so the state has to be tested as
  // well as the wait.
  if (leftTime() <= eng::ticks::zero()) return a || state(timeSkinNum) < state_owned;
  return a;
}

// Picks the first time skin in table order that is not owned. If there is none, timeSkinNum is
// left unchanged, not reset.
void skin_manager::checkTimeSkinNum() {
  const int count = int(catalogue().size());
  for (int n = 0; n < count; ++n) {
    if (prodType(n) == "t" && state(n) < state_owned) {
      timeSkinNum = n;
      return;
    }
  }
}

std::int64_t skin_manager::lastSkinTime() {
  eng::pref_store& p = eng::prefs();
  if (p.has(pref_keys::last_skin_time)) {
    const std::string s = p.get_text(pref_keys::last_skin_time, "");
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "12a" would parse as 12 but stops short of the end and is
    // refused.
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return v;
    // Not a whole number of ticks: counts as absent, so the wait starts again from now.
    eng::log("skin_manager", "stored lastSkinTime '", s, "' is not a whole number; the wait starts now");
  }
  const std::int64_t now = eng::wall_clock::now_local_ticks();
  // Reading with no usable value stores one, so the first query starts the wait and later ones
  // measure from the same moment.
  set_lastSkinTime(now);
  return now;
}

void skin_manager::set_lastSkinTime(std::int64_t local_ticks) {
  // Kept as text so that the full 64-bit tick count survives.
  eng::prefs().set_text(pref_keys::last_skin_time, std::to_string(local_ticks));
}

eng::ticks skin_manager::leftTime() {
  const std::int64_t last = lastSkinTime();
  const std::int64_t now = eng::wall_clock::now_local_ticks();
  // A clock set back before the start of the wait neither shortens nor lengthens what is shown.
  if (now < last) return getSkinDuration;
  // Goes negative once the wait is over: for a wait of 10 h, 4 h elapsed leave 6 h and 12 h leave
  // -2 h. Callers test for zero or less.
  return getSkinDuration - eng::ticks(now - last);
}

void skin_manager::resetTimeSkin() {
  set_lastSkinTime(eng::wall_clock::now_local_ticks());
  checkTimeSkinNum();
}

void skin_manager::rewardTimeSkin() {
  if (sound_manager::instance[0]) sound_manager::instance[0]->playOneShot("new");
  // Chosen afresh before granting, in case the current skin has become owned by another route. If
  // none was ever chosen the number is negative and set_state ignores it.
  checkTimeSkinNum();
  set_state(timeSkinNum, state_owned);
  checkTimeSkinNum();
  // The wait restarts before the garage is refreshed; with the old start time still stored, the
  // next time skin would be found due at once.
  resetTimeSkin();
  if (ui_cars::instance) ui_cars::instance->checkAllSkinList();
}

void skin_manager::all() {
  const int count = int(catalogue().size());
  for (int n = 0; n < count; ++n) set_state(n, state_owned);
}

void skin_manager::on_create() {
  instance = this;
  eng::set_singleton("skin_manager", this);
  load();
}

// Left until start, after on_create has loaded the table; bt_cars waits a further frame so that it
// sees this choice.
void skin_manager::on_start() { checkTimeSkinNum(); }

void skin_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void skin_manager::visit(eng::field_visitor& v) {
  v("timeSkinNum", timeSkinNum);
  v.prop("skinCount", [] { return int(catalogue().size()); });
  // Shown in seconds, fractions included; like lastSkinTime below, reading it can start the wait
  // if no start time is stored.
  v.prop("leftTime", [] { return double(leftTime().count()) / eng::ticks_per_second; });
  v.prop("lastSkinTime", [] { return std::to_string(lastSkinTime()); });
  v.op("code", [](int n) { return code(n); });
  v.op("state", [](int n) { return state(n); });
  v.op("canUnlockSkin", [this] { return canUnlockSkin(); });
  v.op("checkTimeSkinNum", [this] { checkTimeSkinNum(); });
  v.op("resetTimeSkin", [this] { resetTimeSkin(); });
  v.op("rewardTimeSkin", [this] { rewardTimeSkin(); });
  v.op("all", [this] { all(); });
}
