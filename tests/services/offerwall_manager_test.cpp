// The offer wall: shown once, "Lobby1" first, "Lobby2" only when it is ready as "Lobby1" closes.
#include <gtest/gtest.h>

#include "src/services/offerwall_manager.h"
#include "tests/services/services_fixture.h"

namespace {

// Plays the offer wall's life against the shared provider, whose settings are fixed before a
// manager exists: content is held back, and the connection comes by itself after 0.2 s. A test
// creates the manager, lets frames pass for connecting, announces content or taps the dismiss
// control, then reads which placement the provider shows. The helpers run frames after each event
// so that its effects are in place before the check. The table of scenarios does not use the
// fixture's runtime: each scenario makes its own, fetches the provider again and repeats the
// settings.
class offerwall : public services_fixture {
 protected:
  offerwall() : prov(eng::the_offerwall_provider()) {
    prov.hold_content = true;  // each test chooses the order in which content comes
    prov.connect_by_itself = true;
    prov.connect_delay = 0.2f;
  }
  offerwall_manager* make_manager() { return rt.create("offerwall")->add_component<offerwall_manager>(); }
  void ready(const char* name) {
    prov.make_ready(name);
    frames(2);
  }
  void dismiss() {
    tap(eng::offerwall_provider::dismiss_rect(k_w, k_h));
    frames(2);
  }
  eng::offerwall_provider& prov;
};

TEST_F(offerwall, readiness_orders_decide_what_is_shown) {
  struct step {
    const char* action;  // "ready NAME" or "dismiss"
    const char* shown;   // the placement on screen afterwards
  };
  struct scenario {
    const char* name;
    std::vector<step> steps;
  } scenarios[] = {
      {"lobby1 then lobby2 before the close",
       {{"ready Lobby1", "Lobby1"}, {"ready Lobby2", "Lobby1"}, {"dismiss", "Lobby2"}, {"dismiss", ""}}},
      {"lobby2 ready first shows nothing", {{"ready Lobby2", ""}, {"ready Lobby1", "Lobby1"}, {"dismiss", "Lobby2"}}},
      {"lobby2 not ready at the close is never shown",
       {{"ready Lobby1", "Lobby1"}, {"dismiss", ""}, {"ready Lobby2", ""}}},
      {"a second connect after the first show does nothing",
       {{"ready Lobby1", "Lobby1"}, {"dismiss", ""}, {"reconnect", ""}, {"ready Lobby1", ""}}},
  };
  for (const scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    // A fresh run each time: the wall shows at most once per run.
    eng::runtime fresh;
    // The dismissal below arrives as pushed input events, so this runtime needs its own input
    // system.
    fresh.service<eng::input_system>();
    eng::the_network().forced = "local";
    auto& p = eng::the_offerwall_provider();
    p.hold_content = true;
    p.connect_by_itself = true;
    p.connect_delay = 0.2f;
    auto* m = fresh.create("offerwall")->add_component<offerwall_manager>();
    // 30 frames at 1/60 s make 0.5 s, well past the 0.2 s connect delay.
    for (int i = 0; i < 30; ++i) fresh.frame(1.0f / 60);
    ASSERT_TRUE(p.connected);
    ASSERT_NE(m->placement1, 0);
    for (const step& st : s.steps) {
      const std::string a = st.action;
      auto run = [&](int n) {
        for (int i = 0; i < n; ++i) fresh.frame(1.0f / 60);
      };
      // The prefix is six characters long, so "ready Lobby1" yields "Lobby1".
      if (a.rfind("ready ", 0) == 0) {
        p.make_ready(a.substr(6));
      } else if (a == "dismiss") {
        const auto r = eng::offerwall_provider::dismiss_rect(k_w, k_h);
        eng::input_event e;
        e.position = {r.x + r.w / 2, r.y + r.h / 2};
        eng::push_input_event(e);
        // A frame runs between press and release, so the two reach the page in separate frames, as
        // from a real finger.
        run(1);
        e.type = eng::input_event::kind::pointer_up;
        eng::push_input_event(e);
      } else if (a == "reconnect") {
        p.reconnect();
      }
      run(3);
      EXPECT_EQ(p.shown, st.shown) << "after " << a;
    }
  }
}

TEST_F(offerwall, readiness_of_a_placement_not_created_here_is_ignored) {
  offerwall_manager* m = make_manager();
  seconds(0.5);
  const eng::placement_handle other = prov.create_placement("Lobby1");
  prov.request_content(other);
  ready("Lobby1");  // both handles of the name become ready; only placement1's event counts
  EXPECT_EQ(prov.shown, "Lobby1");
  EXPECT_TRUE(m->sawOfferwall);
  dismiss();
  EXPECT_EQ(prov.shown, "");
}

TEST_F(offerwall, with_no_network_it_never_connects) {
  eng::the_network().forced = "none";
  offerwall_manager* m = make_manager();
  // 5 s is 25 times the connect delay, so a connection that was merely late would show up here.
  seconds(5);
  EXPECT_FALSE(prov.connected);
  EXPECT_EQ(m->placement1, 0);
}

TEST_F(offerwall, content_comes_by_itself_after_connect_and_the_dismiss_control_closes_it) {
  prov.hold_content = false;
  // 0.2 s to connect plus 0.3 s for content is 0.5 s, inside the 1 s waited below.
  prov.content_latency = 0.3f;
  make_manager();
  seconds(1);
  EXPECT_EQ(prov.shown, "Lobby1");
  dismiss();
  EXPECT_EQ(prov.shown, "Lobby2");  // its content had come by then
  dismiss();
  EXPECT_EQ(prov.shown, "");
  seconds(3);
  EXPECT_EQ(prov.shown, "");
}

TEST_F(offerwall, a_second_manager_destroys_itself) {
  offerwall_manager* first = make_manager();
  make_manager();
  frames(2);
  EXPECT_EQ(offerwall_manager::instance, first);
  // Both objects carry the same name, so finding the first one's owner shows which of them stayed.
  EXPECT_EQ(rt.find("offerwall"), first->owner());
}

}  // namespace
