// The hero's skin model, skin size and the boost effects fitted to them; the skin component.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/render/particle_system.h"
#include "src/skins/skin.h"
#include "src/skins/skin_manager.h"
#include "tests/hero/hero_fixture.h"

namespace {

// Assembles a hero with a model by hand, without setSkin. The aura is a sibling of the box, not
// its child, so it does not inherit the box's scale and has to be fitted separately.
class appearance : public hero_fixture {
 protected:
  void SetUp() override {
    build();
    box = hero_obj->add_child("box_skin");
    h->box_skin = box;
    aura = hero_obj->add_child("aura");
    h->ef_boost_aura = aura;
    model = box->add_child("model");
    s = model->add_component<skin>();
    h->currentSkin = s;
  }
  void store_size(int n) { eng::prefs().set_int("skinSize", n); }

  eng::object *box = nullptr, *aura = nullptr, *model = nullptr;
  skin* s = nullptr;
};

TEST_F(appearance, the_stored_size_scales_the_box_and_the_aura_follows_model_and_size) {
  s->boostAuraSize = 1.2f;
  // Box scale for each stored size from 0 to 4.
  const float scale[] = {1.0f, 1.3f, 2.3f, 3.5f, 0.8f};
  for (int n = 0; n < 5; ++n) {
    store_size(n);
    // The order matters: this call scales the box, and checkEfSetup then multiplies that scale by
    // the model's aura size. For size 3 that is 1.2 × 3.5 = 4.2.
    h->checkSkinSize();
    h->checkEfSetup();
    EXPECT_EQ(box->local_scale(), eng::vec3(scale[n])) << n;
    EXPECT_NEAR(aura->local_scale().x, 1.2f * scale[n], 1e-5) << n;
  }
  store_size(3);
  h->checkSkinSize();
  h->checkEfSetup();
  EXPECT_NEAR(aura->local_scale().y, 4.2f, 1e-5);

  h->toggleSkinSize();  // 3 -> 4
  // The size wraps after the last of the five entries.
  h->toggleSkinSize();  // 4 -> 0
  EXPECT_EQ(eng::prefs().get_int("skinSize", -1), 0);
  EXPECT_EQ(box->local_scale(), eng::vec3(1));

  // A size outside the table leaves the box as it is; the aura is still refitted to it.
  box->set_local_scale(eng::vec3(1.3f));
  store_size(9);
  h->checkSkinSize();
  h->checkEfSetup();
  EXPECT_EQ(box->local_scale(), eng::vec3(1.3f));
  EXPECT_NEAR(aura->local_scale().z, 1.2f * 1.3f, 1e-5);
  store_size(-3);
  // The toggle simply adds one to a negative size. -2 is still outside the table, so the box keeps
  // its scale.
  h->toggleSkinSize();
  EXPECT_EQ(eng::prefs().get_int("skinSize", 0), -2);
  EXPECT_EQ(box->local_scale(), eng::vec3(1.3f));
}

TEST_F(appearance, the_tail_hides_while_boosting_and_places_the_boost_tail) {
  eng::object* tail_fx = hero_obj->add_child("boost_tail");
  h->ef_boostTail = tail_fx->add_component<eng::particle_system>();
  eng::object* tail = model->add_child("tail");
  tail->set_local_position({0, 0.3f, -0.7f});
  s->ef_tail = tail;
  h->checkEfSetup();
  EXPECT_EQ(h->ef_tail.get(), tail);
  // World positions are compared because the two objects have different parents.
  EXPECT_NEAR(glm::length(tail_fx->position() - tail->position()), 0, 1e-5);
  h->boostOn();
  EXPECT_FALSE(tail->active_self());
  h->boostOff();
  EXPECT_TRUE(tail->active_self());

  // A model without a tail leaves the boost tail where it was and the hero's tail empty.
  s->ef_tail.reset();
  tail_fx->set_local_position({0, 1, 0});
  h->checkEfSetup();
  EXPECT_FALSE(h->ef_tail);
  EXPECT_EQ(tail_fx->local_position(), eng::vec3(0, 1, 0));
  h->boostOn();
  // With no tail registered, boosting must not hide the old tail object, even though it is still a
  // child of the model.
  EXPECT_TRUE(tail->active_self());
}

TEST_F(appearance, wheels_spin_at_wheel_speed_hundreds_of_degrees_a_second_and_lights_go_off) {
  eng::object* skin_root = hero_obj->add_child("other_model");
  // Kept inactive until the component's lists are filled, so that the skin starts with its wheels
  // and lights in place.
  skin_root->set_active(false);
  eng::object* wheel = skin_root->add_child("wheel");
  eng::object* still = skin_root->add_child("still_wheel");
  eng::object* lamp = skin_root->add_child("lamp");
  auto* fast = skin_root->add_component<skin>();
  fast->ar_wheel = {eng::ref<eng::object>(wheel)};
  fast->ar_light = {eng::ref<eng::object>(lamp)};
  eng::object* slow_root = hero_obj->add_child("slow_model");
  slow_root->set_active(false);
  auto* slow = slow_root->add_component<skin>();
  slow->wheelSpeed = 0;
  slow->ar_wheel = {eng::ref<eng::object>(still)};
  skin_root->set_active(true);
  slow_root->set_active(true);
  // Sent before the first frame: the lights must go off even if the skin has not started yet.
  skin_root->send_message("lightOff");
  EXPECT_FALSE(lamp->active_self());
  rt.frame(1.0f / 60);  // the skins start: their wheels get their spin
  const eng::quat before = wheel->local_rotation();
  for (int i = 0; i < 30; ++i) rt.frame(0.01f);  // 0.3 s: 180 degrees about the wheel's x axis
  // The turn since `before`, in the wheel's own axes. 180 degrees in 0.3 s is 600 a second.
  const eng::quat turn = glm::inverse(before) * wheel->local_rotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 180, 0.05f);
  // At half a turn the axis may come out with either sign, hence the absolute value.
  EXPECT_NEAR(std::fabs(glm::axis(turn).x), 1, 1e-3);
  EXPECT_EQ(still->local_rotation(), eng::quat_identity);
}

}  // namespace

namespace {

// The shipped skin models: one per catalogue row, each with wheels, lights and an aura size.
class shipped_skins : public hero_fixture {
 protected:
  // The root changes first, then the cached templates are dropped and the catalogue is read again;
  // otherwise models or rows of the test assets could be used.
  void SetUp() override {
    eng::set_asset_root(BD_SOURCE_ASSETS);
    eng::clear_template_cache();
    skin_manager::load();
    build();
    box = hero_obj->add_child("box_skin");
    h->box_skin = box;
  }
  // Root, cache and catalogue outlive the test, so the test assets are put back. The reload also
  // discards the row that a test appended.
  void TearDown() override {
    eng::set_asset_root(BD_TEST_ASSETS);
    eng::clear_template_cache();
    skin_manager::load();
  }
  eng::object* box = nullptr;
};

TEST_F(shipped_skins, every_row_has_a_model_and_choosing_one_shows_a_fresh_clone_with_its_lights_off) {
  const std::size_t n = skin_manager::catalogue().size();
  ASSERT_GE(n, 3u);
  for (std::size_t i = 0; i < n; ++i) {
    h->setSkin(int(i));
    skin* s = h->currentSkin.get();
    ASSERT_NE(s, nullptr) << skin_manager::code(int(i));
    EXPECT_EQ(s->owner()->parent(), box);
    EXPECT_EQ(g->currentSkin(), int(i));
    EXPECT_FALSE(s->ar_wheel.empty()) << skin_manager::code(int(i));
    EXPECT_GT(s->boostAuraSize, 0);
    for (auto& l : s->ar_light) EXPECT_FALSE(l->active_self()) << skin_manager::code(int(i));
    // setSkin has to refit the effects too, so that the hero's tail belongs to the new model or is
    // empty along with it.
    EXPECT_EQ(h->ef_tail.get(), s->ef_tail.get());
    step(1);  // the models replaced are removed at the end of the frame
    EXPECT_EQ(box->child_count(), 1u);
  }
  skin* before = h->currentSkin.get();
  // Choosing the skin already worn still makes a new clone. The pointers are compared before the
  // frame ends, while the old model still exists, so its address cannot have been reused.
  h->setSkin(g->currentSkin());
  EXPECT_NE(h->currentSkin.get(), before);
  step(1);
  EXPECT_EQ(box->child_count(), 1u);

  // A row whose model is missing keeps the model shown and the choice stored.
  const int chosen = g->currentSkin();
  // The new row gets index n, so the index is valid and only the model is missing.
  skin_manager::ar_skin.push_back({{"code", csv_cell::of_text("no_such_model")}});
  h->setSkin(int(n));
  EXPECT_EQ(g->currentSkin(), chosen);
  // Checked without a step, so a clone added by mistake would still be counted.
  EXPECT_EQ(box->child_count(), 1u);
  EXPECT_TRUE(logged("no_such_model"));
}

}  // namespace

namespace {

TEST_F(shipped_skins, a_stored_skin_outside_the_catalogue_shows_skin_0_with_one_log_line) {
  // One index past the end of the catalogue and one before its start.
  for (int stored : {999, -1}) {
    eng::prefs().set_int("currentSkin", stored);
    // Emptied so that the skin found below can only come from this setSkin call.
    h->currentSkin.reset();
    h->setSkin(g->currentSkin());
    ASSERT_NE(h->currentSkin.get(), nullptr) << stored;
    EXPECT_EQ(h->currentSkin->owner()->parent(), box);
    EXPECT_EQ(g->currentSkin(), 0);
    EXPECT_TRUE(logged("skin " + std::to_string(stored) + " is not in the catalogue"));
    step(1);
  }
}

}  // namespace
