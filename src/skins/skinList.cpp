/*
 * Turns a skin's stored state into what its garage item shows and what a tap does. setup() fixes
 * the number and kind; check() then reads the state, advances it if its condition is met, and sets
 * the markers and st_state, which OnClick() obeys. The item of the current time skin repeats
 * check() every frame, so it becomes claimable while the garage is open. Claims are written
 * through skin_manager, and other items learn of them when ui_cars refreshes the list.
 */
#include "src/skins/skinList.h"

#include <cstdio>
#include <limits>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "src/audio/sound_manager.h"
#include "src/data/localStr.h"
#include "src/hero/hero.h"
#include "src/services/ads_manager.h"
#include "src/skins/skin_manager.h"
#include "src/skins/ui_cars.h"
#include "src/ui/ui_manager.h"

BD_REGISTER_COMPONENT(skinList);

namespace {
void play(const char* name) {
  if (sound_manager::instance[0]) sound_manager::instance[0]->playOneShot(name);
}
void set_active(const eng::ref<eng::object>& o, bool on) {
  if (o) o->set_active(on);
}
void set_text(const eng::ref<eng::ui_text>& t, std::string s) {
  if (t) t->set_text(std::move(s));
}
}  // namespace

std::string skinList::countdown(eng::ticks left) {
  // A wait already over is negative and is held at zero. Fractions of a second are dropped and
  // hours do not wrap into days: 3725 s reads 01:02:05 and 90000 s reads 25:00:00.
  const long long s = left.count() > 0 ? left.count() / eng::ticks_per_second : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

void skinList::setup(int number) {
  n = number;
  code = skin_manager::code(n);
  const std::string kind = skin_manager::prodType(n);
  if (kind == "s") {
    st_type = en_type::stage;
    const std::optional<int> need = skin_manager::stageNeeded(n);
    // A stage that is not a whole number can never be reached: the item stays locked.
    stage = need ? *need : std::numeric_limits<int>::max();
    set_text(tx_stage, need ? std::to_string(*need) : std::string("?"));
  } else {
    st_type = kind == "t" ? en_type::time : en_type::begin;
  }
  set_text(tx_name, localStr::getStr(skin_manager::nameCode(n)));
}

// At most one of the five markers stays on. If the wanted marker is not linked, marker is null,
// matches none of them, and all are switched off.
void skinList::show_only(eng::object* marker) {
  for (eng::object* m : {gbj_own.get(), gbj_unlock.get(), gbj_unlockTime.get(), gbj_stage.get(), gbj_time.get()})
    if (m) m->set_active(m == marker);
}

void skinList::veiled() {
  set_active(gbj_veil, true);
  set_active(gbj_3d, false);
}

void skinList::check() {
  const int s = skin_manager::state(n);
  if (s == skin_manager::state_owned) {
    set_active(gbj_veil, false);
    set_active(gbj_3d, true);
    st_state = en_state::own;
    show_only(gbj_own.get());
  } else if (s == skin_manager::state_claimable) {
    veiled();
    st_state = en_state::unlock;
    if (st_type == en_type::time) {
      show_only(gbj_unlockTime.get());
    } else if (st_type == en_type::stage) {
      show_only(gbj_unlock.get());
    } else {
      set_active(gbj_own, false);
      set_active(gbj_stage, false);
      set_active(gbj_time, false);
    }
  } else if (s == skin_manager::state_locked) {
    // Locked is the one state that can move on here. After writing the new state, check() runs
    // again so that the markers come from the branch for that state.
    veiled();
    const skin_manager* sm = skin_manager::instance;
    if (st_type == en_type::begin) {
      skin_manager::set_state(n, skin_manager::state_owned);
      check();
    } else if (st_type == en_type::stage && skin_manager::bestStage() > stage) {
      skin_manager::set_state(n, skin_manager::state_claimable);
      check();
    } else if (st_type == en_type::stage) {
      show_only(gbj_stage.get());
    } else if (sm && n == sm->timeSkinNum && skin_manager::leftTime() <= eng::ticks::zero()) {
      skin_manager::set_state(n, skin_manager::state_claimable);
      check();
    } else {
      show_only(gbj_time.get());
    }
  }
}

void skinList::OnClick() {
  if (st_state == en_state::unlock) {
    if (st_type == en_type::time) {
      // Nothing is stored here. The grant comes later through ads_manager::onReward and
      // skin_manager::rewardTimeSkin, so a video that earns no reward leaves the item claimable.
      if (ads_manager::instance) ads_manager::instance->showRewardAd("car");
    } else if (st_type == en_type::stage) {
      skin_manager::set_state(n, skin_manager::state_owned);
      // Refreshes the list after the new state is stored, since check() reads the state back from
      // there.
      if (ui_cars::instance) ui_cars::instance->checkAllSkinList();
      play("new");
    }
  } else if (st_state == en_state::own) {
    play("select");
    if (hero::instance) hero::instance->setSkin(n);
    if (ui_manager::instance) ui_manager::instance->close("main/cars");
  }
}

void skinList::on_frame() {
  const skin_manager* sm = skin_manager::instance;
  // Other items change only when refreshed, so they skip the per-frame work.
  if (!sm || n != sm->timeSkinNum) return;
  set_text(tx_time, countdown(skin_manager::leftTime()));
  check();
}

void skinList::visit(eng::field_visitor& v) {
  v("n", n);
  v("code", code);
  v("st_type", st_type);
  v("stage", stage);
  v("st_state", st_state);
  v("gbj_3d", gbj_3d);
  v("gbj_own", gbj_own);
  v("gbj_unlock", gbj_unlock);
  v("gbj_unlockTime", gbj_unlockTime);
  v("gbj_stage", gbj_stage);
  v("gbj_time", gbj_time);
  v("gbj_veil", gbj_veil);
  v("tx_stage", tx_stage);
  v("tx_time", tx_time);
  v("tx_name", tx_name);
  v.op("setup", [this](int i) { setup(i); });
  v.op("check", [this] { check(); });
  v.op("OnClick", [this] { OnClick(); });
}
