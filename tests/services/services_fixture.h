#pragma once
// A runtime on the game's own assets (settings files, clips made at build time) with a reachable
// network, the video backend that never decodes, and helpers to tap the full-screen pages.
#include <gtest/gtest.h>

#include "engine/assets/text_asset.h"
#include "engine/input/input_system.h"
#include "engine/platform/ads_provider.h"
#include "engine/platform/game_services.h"
#include "engine/platform/network.h"
#include "engine/platform/offerwall_provider.h"
#include "engine/platform/video_decoder.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/runtime_fixture.h"

class services_fixture : public runtime_fixture {
 protected:
  services_fixture() : store(eng::open_pref_store(":memory:")) {
    eng::set_asset_root(BD_SOURCE_ASSETS);
    eng::add_asset_search_root(BD_GENERATED_ASSETS);
    eng::add_asset_search_root(BD_TEST_ASSETS);
    eng::set_prefs(store.get());
    eng::set_video_backend(eng::video_backend_kind::null);
    eng::set_scores_path(":memory:");
    eng::network::set_offline(false);
    rt.service<eng::input_system>();
    eng::the_network().forced = "local";
  }
  ~services_fixture() override {
    eng::set_prefs(nullptr);
    eng::set_video_backend(eng::video_backend_kind::decode);
  }

  // A tap at a screen point, as the player's finger: down, one frame, up, one frame.
  void tap(float x, float y) {
    eng::input_event e;
    e.position = {x, y};
    eng::push_input_event(e);
    frames(1);
    e.type = eng::input_event::kind::pointer_up;
    eng::push_input_event(e);
    frames(1);
  }
  void tap(const eng::screen_rect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
  static constexpr int k_w = 720, k_h = 1280;

  int count_logged(std::string_view part) const {
    int n = 0;
    for (auto& l : logs()) n += l.find(part) != std::string::npos;
    return n;
  }

  std::unique_ptr<eng::pref_store> store;
};
