#pragma once
// The game scene "game" of the shipped assets in a fresh runtime with a fresh memory store: what a
// first launch of the game sees, for whole-stage runs.
#include <cstdint>
#include <memory>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/prefs/pref_store.h"
#include "src/autopilot/replay.h"

class stage_session {
 public:
  explicit stage_session(std::uint64_t seed) {
    static const bool roots = [] {
      eng::set_asset_root(BD_SOURCE_ASSETS);
      eng::add_asset_search_root(BD_GENERATED_ASSETS);
      eng::set_template_lookup(&eng::template_at);
      eng::set_log_quiet(true);
      return true;
    }();
    (void)roots;
    store_ = eng::open_pref_store(":memory:");
    eng::set_prefs(store_.get());
    rt_ = std::make_unique<eng::runtime>();
    rt_->service<eng::input_system>();
    rt_->random().reseed(seed);
    rt_->set_scene_builder(eng::build_scene);
    loaded_ = rt_->load_scene_now("game");
  }
  ~stage_session() {
    rt_.reset();
    eng::set_prefs(nullptr);
  }
  stage_session(const stage_session&) = delete;
  stage_session& operator=(const stage_session&) = delete;

  bool loaded() const { return loaded_; }
  eng::runtime& rt() { return *rt_; }
  attempt_result play(const attempt_settings& s) { return play_attempt(*rt_, s); }

 private:
  std::unique_ptr<eng::pref_store> store_;
  std::unique_ptr<eng::runtime> rt_;
  bool loaded_ = false;
};
