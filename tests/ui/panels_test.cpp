// The panel registry, the pop-up, the back-key watchers and Panel.
#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "src/data/localStr.h"
#include "src/ui/Panel.h"
#include "src/ui/androidEscapeBt.h"
#include "src/ui/androidEscapeFunc.h"
#include "src/ui/androidEscapeGbj.h"
#include "src/ui/androidEscapeQuitOpen.h"
#include "src/ui/pop_message.h"
#include "src/ui/ui_manager.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

// A canvas root carrying the ui_manager under test. Its paths start at the children of root, so a
// panel filled straight into root is reached by its bare name.
class panels : public ui_fixture {
 protected:
  panels() {
    root = make_canvas();
    mgr = root->add_component<ui_manager>();
  }
  object* root = nullptr;
  ui_manager* mgr = nullptr;
};

// A path is split at each slash and every piece, empty ones included, must match a child's name.
// So "a//b" goes a, then the child named "", then b, and "a/" ends on that empty-named child.
// "a//b/" asks b for an empty-named child it does not have and gives null, as does "b", which is
// no direct child of root.
TEST_F(panels, paths_resolve_child_by_child_with_empty_names_looked_up_like_any_other) {
  object* a = fill(root, "a");
  object* blank = fill(a, "");
  object* b = fill(blank, "b");
  object* top_blank = fill(root, "");
  struct path_case {
    const char* path;
    object* expected;
  } cases[] = {
      {"a", a}, {"a/", blank}, {"a//b", b}, {"", top_blank}, {"a/b", nullptr}, {"b", nullptr}, {"a//b/", nullptr},
  };
  for (const path_case& c : cases) EXPECT_EQ(mgr->getGbj(c.path), c.expected) << "'" << c.path << "'";
  EXPECT_TRUE(logged("no panel at 'a/b'"));
  // Each call resolves afresh: a renamed panel is found by its new name at once.
  a->set_name("z");
  // The old path has to fail as well as the new one succeed; a result remembered from the loop
  // above would break one or the other.
  EXPECT_EQ(mgr->getGbj("z//b"), b);
  EXPECT_EQ(mgr->getGbj("a//b"), nullptr);
}

TEST_F(panels, control_changes_only_the_panels_own_flag_and_isOpen_asks_the_whole_chain) {
  object* game = fill(root, "game");
  object* over = fill(game, "gameOver");
  // Closing game clears only its own flag. gameOver keeps active_self true, so isOpen has to look
  // at the parents to answer false, and opening game again is enough to bring gameOver back.
  mgr->close("game");
  EXPECT_TRUE(over->active_self());
  EXPECT_FALSE(mgr->isOpen("game/gameOver"));  // left active, but under a closed panel
  mgr->open("game");
  EXPECT_TRUE(mgr->isOpen("game/gameOver"));
  mgr->open("game");  // opening an open panel changes nothing
  EXPECT_TRUE(game->active_self());
  // Closing twice must leave the same state as closing once: control sets the flag to the wanted
  // value and does not toggle it.
  mgr->close("game/gameOver");
  mgr->close("game/gameOver");
  EXPECT_FALSE(over->active_self());
  EXPECT_TRUE(game->active_self());
  EXPECT_FALSE(mgr->isOpen("no/such"));
  mgr->control("no/such", true);  // a path that does not resolve does nothing
}

TEST_F(panels, messages_reach_the_panel_or_everything_below_it) {
  object* p = rect(root, "p", {0, 0}, {10, 10});
  object* kid = rect(p, "kid", {0, 0}, {10, 10});
  // Both rectangles begin with their anchors at 0 and stretch moves anchor_max to 1, so anchor_max
  // shows who received the message. Sending reaches p alone, and the broadcast that follows also
  // reaches kid.
  mgr->control_sendMessage("p", "stretch");
  EXPECT_EQ(ui_rect::of(p)->anchor_max, vec2(1));
  EXPECT_EQ(ui_rect::of(kid)->anchor_max, vec2(0));
  mgr->control_Broadcast("p", "stretch");
  EXPECT_EQ(ui_rect::of(kid)->anchor_max, vec2(1));
}

// Loads the real pop-up template from the source assets instead of the test assets and places it
// under the canvas root.
class pop_up : public panels {
 protected:
  pop_up() {
    // The root has to be set before the load, and the cache emptied so that the template is read
    // from this root and not kept from an earlier one. The destructor empties it again for the
    // tests that follow.
    set_asset_root(BD_SOURCE_ASSETS);
    clear_template_cache();
    holder = load("ui/pop_message");
    holder->set_parent(root, false);
    pop = pop_message::instance;
  }
  ~pop_up() override { clear_template_cache(); }
  object* bt(int i) { return pop->ar_bt[std::size_t(i)].get(); }
  const std::string& label(int i) { return pop->ar_tx_bt[std::size_t(i)]->text; }
  object* holder = nullptr;
  pop_message* pop = nullptr;
};

// With two labels both buttons show. With one label, or with none, the second button is switched
// off again, even after a two-button opening. With no label the first button falls back to the
// text table's "ok".
TEST_F(pop_up, the_three_forms_show_one_or_two_buttons_and_it_starts_hidden) {
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(pop->pop->active_self());
  pop->open("two", "Yes", "No");
  EXPECT_TRUE(pop->pop->active_self());
  EXPECT_EQ(pop->tx->text, "two");
  EXPECT_TRUE(bt(0)->active_self() && bt(1)->active_self());
  EXPECT_EQ(label(1), "No");
  pop->open("one");
  EXPECT_EQ(label(0), localStr::getStr("ok"));
  EXPECT_FALSE(bt(1)->active_self());
  pop->open("labelled", "Retry");
  EXPECT_EQ(label(0), "Retry");
  EXPECT_FALSE(bt(1)->active_self());
}

// A listener serves one answer only. It is called with the index of the pressed button and then
// dropped, so code that opens the pop-up again must add its listener again.
TEST_F(pop_up, listeners_hear_the_pressed_button_at_the_end_of_that_frame_once) {
  std::vector<int> heard;
  pop_message::add_listener([&](int n) { heard.push_back(n); });
  pop->open("two", "A", "B");
  frames(1);
  // The button reached through the event system, as a player presses it.
  input.touch_down(centre_of(bt(1)));
  // Press and release fall in separate frames, so the button sees a full click.
  frames(1);
  input.touch_up();
  // The click's frame: the pop-up hides at once, the listener hears at the end of the frame.
  rt.frame(1.0f / 60);
  EXPECT_FALSE(pop->pop->active_self());
  EXPECT_EQ(heard, std::vector<int>{1});
  // The list is empty once the answer is delivered, which is why the second opening below leaves
  // heard at its single entry.
  EXPECT_EQ(pop_message::listener_count(), 0);
  pop->open("again", "A", "B");
  frames(1);
  tap(centre_of(bt(0)));
  EXPECT_EQ(heard, std::vector<int>{1});  // not added again: nothing more
}

TEST_F(pop_up, the_back_key_presses_the_first_button_while_the_pop_up_shows) {
  // Starts at -1 because the expected answer is index 0, which a zero start could not tell from
  // silence. The listener is added after open here and before it in the test above; both orders
  // work.
  int heard = -1;
  pop->open("one");
  pop_message::add_listener([&](int n) { heard = n; });
  input.back_key();
  frames(2);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(pop->pop->active_self());
}

class back_key : public panels {
 protected:
  // The focus list is static and outlives a test. Entries left by an earlier test could otherwise
  // stand last and take the key.
  back_key() { androidEscapeBase::ar_focus().clear(); }
  void press_back() {
    input.back_key();
    frames(1);
  }
};

TEST_F(back_key, the_watcher_enabled_last_owns_the_key_and_hands_it_back) {
  object* a = fill(root, "A");
  object* b = fill(root, "B");
  // Both objects are off while their watchers are added, so the set_active calls below decide the
  // order of registration: A first, then B on top.
  a->set_active(false);
  b->set_active(false);
  a->add_component<androidEscapeGbj>();
  b->add_component<androidEscapeGbj>();
  a->set_active(true);
  b->set_active(true);
  press_back();
  EXPECT_TRUE(a->active_self());
  EXPECT_FALSE(b->active_self());  // B acted, and only B
  press_back();
  EXPECT_FALSE(a->active_self());
  // Enabled, disabled and enabled again: last in the list.
  a->set_active(true);
  b->set_active(true);
  a->set_active(false);
  a->set_active(true);
  ASSERT_FALSE(androidEscapeBase::ar_focus().empty());
  // The last entry owns the key. A left the list when it was switched off and joined again behind
  // B, so the next press closes A and leaves B open.
  EXPECT_EQ(androidEscapeBase::ar_focus().back().get(), a);
  press_back();
  EXPECT_FALSE(a->active_self());
  EXPECT_TRUE(b->active_self());
}

TEST_F(back_key, the_button_kind_runs_its_actions_even_when_not_interactable_and_func_runs_a_list) {
  eng::button* bt = button(root, "bt", {0.5f, 0.5f}, {100, 100});
  // A tap would not work on this button, yet the back key still runs its on_click list. Each
  // action is text: an object path, a method after the dot, then the argument.
  bt->interactable = false;
  object* target = fill(root, "target");
  bt->on_click = {"ui/target.set_active false"};
  auto* w = bt->owner()->add_component<androidEscapeBt>();
  w->bt_target = bt;
  press_back();
  EXPECT_FALSE(target->active_self());
  // Switching the button off takes its watcher out of play, so only the watcher on f can turn
  // target on again.
  bt->owner()->set_active(false);
  object* f = fill(root, "f");
  f->add_component<androidEscapeFunc>()->func = {"ui/target.set_active true"};
  press_back();
  EXPECT_TRUE(target->active_self());
}

TEST_F(back_key, the_quit_kind_opens_its_panel_which_then_owns_the_key) {
  object* quit = fill(root, "quit");
  quit->set_active(false);
  quit->add_component<androidEscapeGbj>();
  object* menu = fill(root, "menu");
  // The menu stays off until gbj_quit is set, so its watcher is enabled with its target in place.
  // The first press goes to the menu's watcher, which opens quit; the second goes to quit, and the
  // menu stays open throughout.
  menu->set_active(false);
  menu->add_component<androidEscapeQuitOpen>()->gbj_quit = quit;
  menu->set_active(true);
  press_back();
  EXPECT_TRUE(quit->active_self());
  press_back();  // the quit panel is registered twice now; its own watcher closes it
  EXPECT_FALSE(quit->active_self());
  EXPECT_TRUE(menu->active_self());
}

TEST_F(panels, a_panel_stretches_and_hides_on_load_unless_it_starts_shown) {
  object* holder = fill(root, "holder");
  // An inactive holder delays the creation step of both panels, which leaves time to set
  // hideAfterAwake. p then hides during creation, while q is stretched during creation but stays
  // visible until a frame runs its start step.
  holder->set_active(false);
  object* p = rect(holder, "p", {0, 0}, {100, 100});
  auto* panel = p->add_component<Panel>();
  object* q = rect(holder, "q", {0, 0}, {100, 100});
  auto* late = q->add_component<Panel>();
  late->hideAfterAwake = true;
  holder->set_active(true);  // both are created now
  EXPECT_FALSE(p->active_self());
  EXPECT_FALSE(panel->isShow());
  EXPECT_TRUE(q->active_self());  // hides only at its start step
  EXPECT_EQ(ui_rect::of(q)->offset_min, vec2(0));
  EXPECT_EQ(ui_rect::of(q)->offset_max, vec2(0));
  frames(1);
  EXPECT_FALSE(q->active_self());
  p->set_active(true);
  panel->set_isShow(true);
  EXPECT_TRUE(panel->isShow());
  panel->set_isShow(false);
  EXPECT_FALSE(p->active_self());
}
