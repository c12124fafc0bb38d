#pragma once
// A small stage world: the map object of tests/assets/world/scenes/world.json (start, goal and clear
// pieces, decorations and columns that are empty objects), a stand-in game that is never attached to
// the scene, and a hero that only stands where a test puts it.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/object_pool.h"
#include "engine/assets/text_asset.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/world/map.h"
#include "tests/support/runtime_fixture.h"

// The hero as a marker: it registers itself and does nothing else.
struct still_hero : hero {
  void on_create() override { instance = this; }
  void on_start() override {}
  void on_physics_step() override {}
  void on_frame() override {}
  void on_collision(const eng::collision&) override {}
  void on_trigger(const eng::trigger_contact&) override {}
};

class world_fixture : public runtime_fixture {
 protected:
  world_fixture() {
    eng::set_asset_root(std::string(BD_TEST_ASSETS) + "/world");
    eng::clear_template_cache();
    game::instance = &gm;
    gm._currentStage = 1;
    for (int i = 0; i < 5; ++i) gm.ar_bottomMat.push_back(eng::template_at("mat/floor_" + std::to_string(i)));
    gm.bottomTopMat = eng::template_at("mat/top");
    EXPECT_TRUE(rt.load_scene_now("world"));
    m = map::instance;
    hero_obj = rt.create("hero");
    hero_obj->add_component<still_hero>();
  }
  ~world_fixture() override {
    if (game::instance == &gm) game::instance = nullptr;
  }

  // Replaces the loaded segments by five groups of six empty segments named "seg_<g>.<k>".
  void use_test_segments() {
    m->ar_map.clear();
    for (int g = 0; g < 5; ++g) {
      std::vector<eng::template_ref> group;
      for (int k = 0; k < 6; ++k) {
        const std::string name = "seg_" + std::to_string(g) + "." + std::to_string(k);
        protos.push_back(std::make_unique<eng::object>(name));
        group.push_back(eng::template_ref{name, protos.back().get()});
      }
      m->ar_map.push_back(std::move(group));
    }
  }
  // Builds a stage as game would: it becomes the current stage and the map is reset.
  void build(int stage) {
    gm._currentStage = stage;
    m->reset();
  }
  // Name of the template an instance was cloned from.
  static std::string source_name(const eng::object* o) {
    return o && o->source_template() ? o->source_template()->name() : std::string("?");
  }
  eng::object& child(const char* path) { return *rt.find(path); }

  game gm;
  map* m = nullptr;
  eng::object* hero_obj = nullptr;
  std::vector<std::unique_ptr<eng::object>> protos;
};
