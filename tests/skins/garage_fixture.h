#pragma once
// A garage built in code around the game's own components: an item template with its six markers
// and three labels, a grid inside a scrolled content, the box of models, the garage button with its
// notice, the hero with its skin box, and a panel registry that records what it closes. The skin
// models are the shipped ones.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "src/hero/hero.h"
#include "src/skins/bt_cars.h"
#include "src/skins/skinList.h"
#include "src/skins/ui_cars.h"
#include "src/ui/ui_manager.h"
#include "tests/skins/skin_fixture.h"

// Records the panels it is asked to close.
struct closing_log : ui_manager {
  std::vector<std::string> closed;
  void close(const std::string& path) override { closed.push_back(path); }
};

class garage_fixture : public skin_fixture {
 protected:
  // The models and their materials come with the test's table.
  void models() {
    for (const char* folder : {"skin", "mat"})
      std::filesystem::copy(std::filesystem::path(BD_SOURCE_ASSETS) / folder, dir / folder,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    eng::clear_template_cache();
  }

  // The item template: a skinList with its markers and labels as children.
  void item_template() {
    item_proto = std::make_unique<eng::object>("item");
    auto* s = item_proto->add_component<skinList>();
    auto marker = [&](const char* name) { return eng::ref<eng::object>(item_proto->add_child(name)); };
    s->gbj_own = marker("own");
    s->gbj_unlock = marker("unlock");
    s->gbj_unlockTime = marker("unlockTime");
    s->gbj_stage = marker("stage");
    s->gbj_time = marker("time");
    s->gbj_veil = marker("veil");
    auto label = [&](eng::object* parent, const char* name) {
      return eng::ref<eng::ui_text>(parent->add_child(name)->add_component<eng::ui_text>());
    };
    s->tx_stage = label(s->gbj_stage.get(), "tx_stage");
    s->tx_time = label(s->gbj_time.get(), "tx_time");
    s->tx_name = label(item_proto.get(), "tx_name");
    s->tx_time->text = "--:--:--";
  }

  // The garage panel (inactive until open()), the garage button and the hero.
  void build_garage() {
    models();
    item_template();
    build();
    ui = rt.create("ui")->add_component<closing_log>();
    button_obj = rt.create("bt_cars");
    notice = button_obj->add_child("notice");
    button = button_obj->add_component<bt_cars>();
    button->gbj_notice = notice;
    hero_obj = rt.create("hero");
    h = hero_obj->add_component<hero>();
    h->box_skin = hero_obj->add_child("box_skin");

    panel = rt.create("cars");
    panel->set_active(false);
    eng::object* content = panel->add_child("content");
    auto* content_rect = content->add_component<eng::ui_rect>();
    auto* grid = content->add_component<eng::layout_group>();
    grid->kind = eng::layout_kind::grid;
    grid->cell_size = {300, 560};
    grid->spacing = {40, 0};
    box = rt.create("box_3d");
    box->set_active(false);
    cars = panel->add_component<ui_cars>();
    cars->pre_skinList = {"test/item", item_proto.get()};
    cars->ui_grid = grid;
    cars->ui_scroll_contents = content_rect;
    cars->box_3d = box;
    frames(1);
  }
  void open() {
    panel->set_active(true);
    frames(1);
  }
  void close() {
    panel->set_active(false);
    frames(1);
  }
  skinList* item(int n) { return cars->ar_skinList.at(std::size_t(n)).get(); }
  // The markers of item n that are shown, by name.
  std::vector<std::string> shown(int n) {
    std::vector<std::string> out;
    skinList* s = item(n);
    for (eng::object* m :
         {s->gbj_own.get(), s->gbj_unlock.get(), s->gbj_unlockTime.get(), s->gbj_stage.get(), s->gbj_time.get()})
      if (m->active_self()) out.push_back(m->name());
    return out;
  }
  bool played(const std::string& name) const {
    return std::find(snd->played.begin(), snd->played.end(), name) != snd->played.end();
  }

  std::unique_ptr<eng::object> item_proto;
  closing_log* ui = nullptr;
  eng::object *button_obj = nullptr, *notice = nullptr, *hero_obj = nullptr, *panel = nullptr, *box = nullptr;
  bt_cars* button = nullptr;
  hero* h = nullptr;
  ui_cars* cars = nullptr;
};
