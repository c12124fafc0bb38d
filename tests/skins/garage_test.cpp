// The garage: items that show and move each skin's state, claims, choosing a skin, the countdown,
// the models that scroll with the grid, and the garage button's notice.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "src/camera/rotate.h"
#include "src/data/localStr.h"
#include "src/skins/garage_layers.h"
#include "src/skins/skin.h"
#include "src/skins/world_cover.h"
#include "tests/skins/garage_fixture.h"

using strings = std::vector<std::string>;

namespace {

class garage : public garage_fixture {
 protected:
  void SetUp() override {
    table(
        "code,prodType,prodValue,name\nbasic,b,0,car_basic\nbus,s,3,car_bus\nufo,t,0,car_ufo\n"
        "rocket,t,0,car_rocket\npolice,s,6,car_police\n");
    build_garage();
  }
};

TEST(countdown, whole_hours_minutes_and_seconds_zero_padded) {
  using namespace std::chrono;
  EXPECT_EQ(skinList::countdown(hours(7) + minutes(5) + seconds(9)), "07:05:09");
  EXPECT_EQ(skinList::countdown(hours(24) - milliseconds(100)), "23:59:59");
  EXPECT_EQ(skinList::countdown(hours(24)), "24:00:00");
  EXPECT_EQ(skinList::countdown(milliseconds(999)), "00:00:00");
  EXPECT_EQ(skinList::countdown(-seconds(5)), "00:00:00");
}

TEST_F(garage, a_fresh_store_owns_the_starters_and_shows_what_the_others_wait_for) {
  open();
  EXPECT_EQ(stored("basic"), 2);
  EXPECT_EQ(shown(0), strings{"own"});
  EXPECT_EQ(item(0)->st_state, skinList::en_state::own);
  EXPECT_FALSE(item(0)->gbj_veil->active_self());
  EXPECT_TRUE(item(0)->gbj_3d->active_self());

  EXPECT_EQ(stored("bus"), 0);
  EXPECT_EQ(shown(1), strings{"stage"});
  EXPECT_EQ(item(1)->tx_stage->text, "3");
  EXPECT_EQ(item(1)->st_state, skinList::en_state::hide);
  EXPECT_TRUE(item(1)->gbj_veil->active_self());
  EXPECT_FALSE(item(1)->gbj_3d->active_self());

  EXPECT_EQ(shown(2), strings{"time"});
  EXPECT_EQ(shown(3), strings{"time"});
  // Only the current time skin counts down; the next one keeps its template's text.
  EXPECT_EQ(item(2)->tx_time->text, "24:00:00");
  EXPECT_EQ(item(3)->tx_time->text, "--:--:--");
  EXPECT_EQ(item(2)->tx_name->text, localStr::getStr("car_ufo"));
}

TEST_F(garage, a_cleared_stage_turns_its_skin_claimable_and_a_tap_owns_it) {
  store->set_int("bestStage", 4);  // stage 3 cleared
  open();
  EXPECT_EQ(stored("bus"), 1);
  EXPECT_EQ(shown(1), strings{"unlock"});
  EXPECT_EQ(shown(4), strings{"stage"});
  // Something else changes while the garage is open; the claim refreshes every item.
  store->set_int("skin_police", 2);
  item(1)->OnClick();
  EXPECT_EQ(stored("bus"), 2);
  EXPECT_TRUE(played("new"));
  EXPECT_EQ(shown(1), strings{"own"});
  EXPECT_EQ(shown(4), strings{"own"});
  EXPECT_TRUE(ui->closed.empty());
}

TEST_F(garage, choosing_an_owned_skin_puts_it_on_the_hero_and_closes_the_garage) {
  store->set_int("skin_bus", 2);
  open();
  item(1)->OnClick();
  frames(1);
  EXPECT_TRUE(played("select"));
  EXPECT_EQ(store->get_int("currentSkin", -1), 1);
  ASSERT_EQ(h->box_skin->child_count(), 1u);
  EXPECT_EQ(h->box_skin->child(0)->name(), "skin_bus");
  EXPECT_EQ(ui->closed, strings{"main/cars"});
}

TEST_F(garage, a_tap_on_a_locked_item_does_nothing) {
  open();
  snd->played.clear();
  const int chosen = store->get_int("currentSkin", -1);
  item(4)->OnClick();
  item(3)->OnClick();
  EXPECT_EQ(stored("police"), 0);
  EXPECT_EQ(stored("rocket"), 0);
  EXPECT_TRUE(snd->played.empty());
  EXPECT_TRUE(ui->closed.empty());
  EXPECT_EQ(store->get_int("currentSkin", -1), chosen);
}

TEST_F(garage, the_countdown_runs_after_a_grant_and_the_item_turns_claimable_in_the_frame_the_wait_ends) {
  open();
  sm->rewardTimeSkin();
  EXPECT_EQ(shown(2), strings{"own"});  // the grant refreshed the open garage
  pass(0.5);
  frames(1);
  EXPECT_EQ(item(3)->tx_time->text, "23:59:59");
  EXPECT_EQ(shown(3), strings{"time"});
  pass(24 * 3600 - 1.5);
  frames(1);
  EXPECT_EQ(item(3)->tx_time->text, "00:00:01");
  EXPECT_EQ(shown(3), strings{"time"});
  pass(1);
  frames(1);
  EXPECT_EQ(stored("rocket"), 1);
  EXPECT_EQ(shown(3), strings{"unlockTime"});
  EXPECT_EQ(item(3)->st_state, skinList::en_state::unlock);
}

TEST_F(garage, each_skin_gets_a_turning_model_in_a_row_on_the_layer_of_the_models) {
  // Built when the panel is first shown.
  EXPECT_EQ(ui_cars::instance, nullptr);
  open();
  ASSERT_EQ(cars->ar_skinList.size(), 5u);
  eng::object reference;
  reference.set_local_euler({-43, 30, -17});
  const eng::quat placed = reference.local_rotation();
  for (int i = 0; i < 5; ++i) {
    eng::object* m = item(i)->gbj_3d.get();
    ASSERT_NE(m, nullptr) << i;
    EXPECT_EQ(m->parent(), box);
    EXPECT_EQ(item(i)->n, i);
    EXPECT_EQ(m->local_position(), eng::vec3(2.0f * float(i), 0, 0));
    // Placed at (-43, 30, -17) and turning about its own y axis since: that axis stays put.
    const eng::vec3 up = m->local_rotation() * eng::vec3(0, 1, 0);
    EXPECT_NEAR(glm::length(up - placed * eng::vec3(0, 1, 0)), 0, 1e-4) << i;
    ASSERT_NE(m->get_component<rotate>(), nullptr);
    EXPECT_EQ(m->get_component<rotate>()->rot, eng::vec3(0, 1, 0));
    skin* k = m->get_component<skin>();
    for (auto& l : k->ar_light) EXPECT_FALSE(l->active_self()) << i;
    if (k->ef_tail) {
      EXPECT_FALSE(k->ef_tail->active_self()) << i;
    }
    std::vector<eng::object*> stack{m};
    while (!stack.empty()) {
      eng::object* o = stack.back();
      stack.pop_back();
      EXPECT_EQ(o->layer(), garage_layers::ui_3d) << o->path();
      for (std::size_t c = 0; c < o->child_count(); ++c) stack.push_back(o->child(c));
    }
  }
  EXPECT_EQ(item(2)->gbj_3d->name(), "skin_ufo");
  // The models show only while the garage is open.
  EXPECT_TRUE(box->active_self());
  close();
  EXPECT_FALSE(box->active_self());
}

TEST_F(garage, three_grid_steps_of_scrolling_move_the_models_by_three_model_steps) {
  open();
  EXPECT_FLOAT_EQ(cars->ui_list_space, 340);
  box->set_local_position({0, -1, 5});
  cars->ui_scroll_contents->offset_min.x = -3 * 340;
  frames(1);
  EXPECT_EQ(box->local_position(), eng::vec3(-6, -1, 5));
  cars->ui_scroll_contents->offset_min.x = -170;
  frames(1);
  EXPECT_FLOAT_EQ(box->local_position().x, -1);
}

TEST_F(garage, the_notice_shows_one_frame_after_start_and_on_every_later_enabling_and_close) {
  // A fresh button with a stage skin due: hidden at creation, shown once a frame has passed.
  store->set_int("bestStage", 5);
  eng::object* b = rt.create("bt_cars_2");
  b->set_active(false);  // as a template loads: fields first, then the object comes alive
  eng::object* n = b->add_child("notice");
  b->add_component<bt_cars>()->gbj_notice = n;
  b->set_active(true);
  EXPECT_FALSE(n->active_self());
  rt.frame(1.0f / 60);  // start: the check waits for the next frame
  EXPECT_FALSE(n->active_self());
  rt.frame(1.0f / 60);
  EXPECT_TRUE(n->active_self());

  // The first enabling was the creation; later ones check again.
  store->set_int("skin_bus", 2);
  store->set_int("skin_police", 2);
  b->set_active(false);
  b->set_active(true);
  EXPECT_FALSE(n->active_self());

  // Closing the garage refreshes the notice too.
  store->set_int("skin_bus", 1);
  open();
  EXPECT_FALSE(n->active_self());
  close();
  EXPECT_TRUE(n->active_self());
}

}  // namespace

namespace {

class garage_without_a_model : public garage_fixture {
 protected:
  void SetUp() override {
    table("code,prodType,prodValue,name\nbasic,b,0,car_basic\nghost,b,0,car_ghost\n");
    build_garage();
  }
};

TEST_F(garage_without_a_model, a_skin_whose_model_is_missing_still_gets_its_card_and_the_others_their_models) {
  open();
  ASSERT_EQ(cars->ar_skinList.size(), 2u);
  EXPECT_TRUE(logged("no model for skin 1 (skin/ghost)"));
  EXPECT_EQ(item(1)->gbj_3d.get(), nullptr);
  EXPECT_EQ(shown(1), strings{"own"});
  EXPECT_NE(item(0)->gbj_3d.get(), nullptr);
  // Choosing it keeps the hero's model and choice as they were.
  const int chosen = store->get_int("currentSkin", -1);
  item(1)->OnClick();
  EXPECT_EQ(store->get_int("currentSkin", -1), chosen);
}

}  // namespace

namespace {

class cover : public runtime_fixture {};

TEST_F(cover, an_opaque_panel_switches_the_world_cameras_off_while_shown_and_keeps_those_over_the_ui) {
  auto* world = rt.create("world_cam")->add_component<eng::camera>();
  auto* over = rt.create("over_cam")->add_component<eng::camera>();
  over->over_ui = true;
  auto* off = rt.create("off_cam")->add_component<eng::camera>();
  off->set_enabled(false);
  eng::object* panel = rt.create("panel");
  panel->set_active(false);
  panel->add_component<world_cover>();

  panel->set_active(true);
  EXPECT_FALSE(world->enabled());
  EXPECT_TRUE(over->enabled());
  EXPECT_FALSE(off->enabled());
  panel->set_active(false);
  EXPECT_TRUE(world->enabled());
  EXPECT_TRUE(over->enabled());
  EXPECT_FALSE(off->enabled());  // one that was off before stays off
}

}  // namespace
