// Screen fitting and the small widgets.
#include "engine/ui/app_platform.h"
#include "engine/ui/ui_screen.h"
#include "src/ui/onlyAndroid.h"
#include "src/ui/onlyIOS.h"
#include "src/ui/resolution_manager.h"
#include "src/ui/tx_version.h"
#include "src/ui/ui_quit.h"
#include "src/ui/urlLink.h"
#include "src/ui/urlLink_platform.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

class fitting : public ui_fixture {
 protected:
  // A resolution manager with two 60° cameras widened fully and by half, and one fitted to the
  // safe area; made on a screen of this size.
  void make(float w, float h, bool restrict_with = true) {
    screen(w, h);
    object* o = rt.create("fit");
    // The object stays off until the cameras and ratios are assigned, so the manager first runs
    // with its fields complete.
    o->set_active(false);
    for (int i = 0; i < 3; ++i) {
      cams[i] = o->add_child("cam" + std::to_string(i))->add_component<camera>();
      cams[i]->fov = 60;
    }
    rm = o->add_component<resolution_manager>();
    rm->restrictWith = restrict_with;
    rm->cam_fov = {cams[0], cams[1]};
    // Matched to cam_fov by index: the first camera takes the whole widening, the second half of
    // it.
    rm->cam_fov_ratio = {1, 0.5f};
    rm->cam_safeArea = {cams[2]};
    o->set_active(true);
  }
  camera* cams[3] = {};
  resolution_manager* rm = nullptr;
};

// On 1080 x 2340 the factor is 1.175, so the first camera gets 60 x 1.175 = 70.5. The second takes
// half of the extra, a factor of 1.0875, which gives 65.25. Screens no narrower than 720 x 1280,
// such as 1536 x 2048, keep 60.
TEST_F(fitting, narrow_screens_widen_the_fields_of_view_and_others_keep_the_reference) {
  struct fit_case {
    float w, h;
    bool restrict_with;
    float fov0, fov1;
  } cases[] = {
      {1080, 2340, true, 70.5f, 65.25f},  // the worked example
      {720, 1280, true, 60, 60},          // exactly the reference shape is not narrow
      {1536, 2048, true, 60, 60},         // a tablet
      {1080, 2340, false, 60, 60},        // fitting off
  };
  for (const fit_case& c : cases) {
    make(c.w, c.h, c.restrict_with);
    const std::string what = std::to_string(int(c.w)) + "x" + std::to_string(int(c.h));
    EXPECT_NEAR(cams[0]->fov, c.fov0, 0.05f) << what;
    EXPECT_NEAR(cams[1]->fov, c.fov1, 0.05f) << what;
    // Where nothing is widened, the safe-area camera must keep its full viewport too.
    if (c.fov0 == 60) {
      EXPECT_EQ(cams[2]->viewport, vec4(0, 0, 1, 1)) << what;
    }
    // The old manager is destroyed and a frame run before the next case makes its own.
    rt.destroy(rm->owner());
    frames(1);
  }
  // The ratio scales only the part above one: 1 + (1.2 - 1) x 0.5 = 1.1, and a ratio of 0 gives 1
  // for any factor.
  EXPECT_FLOAT_EQ(resolution_manager::getFloatMutiplyToOne(1.175f, 0), 1);
  EXPECT_FLOAT_EQ(resolution_manager::getFloatMutiplyToOne(1.2f, 0.5f), 1.1f);
}

TEST_F(fitting, the_safe_area_sets_viewports_and_a_wide_screen_after_a_narrow_one_keeps_them) {
  // An inset of 117 on a height of 2340 is 0.05, and what remains between the two is 2106 / 2340 =
  // 0.9.
  set_safe_insets({0, 117, 0, 117});
  make(1080, 2340);
  EXPECT_NEAR(cams[2]->viewport.y, 0.05f, 1e-4f);
  EXPECT_NEAR(cams[2]->viewport.w, 0.9f, 1e-4f);
  // The screen turns wide: fields of view come back, the viewport keeps the narrow fitting.
  screen(2340, 1080);
  // The manager notices a new screen size during a frame, so each change needs one before the
  // checks.
  frames(1);
  EXPECT_FLOAT_EQ(cams[0]->fov, 60);
  EXPECT_NEAR(cams[2]->viewport.w, 0.9f, 1e-4f);
  // A narrow screen whose safe area is the whole screen.
  set_safe_insets({});
  screen(1080, 2340);
  frames(1);
  EXPECT_EQ(cams[2]->viewport, vec4(0, 0, 1, 1));
  EXPECT_NEAR(rm->fovRatio, 1.175f, 1e-3f);
}

TEST(url, only_web_and_store_addresses_open) {
  struct url_case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.org/bumpdrive", true},
      {"http://example.org", true},
      {"market://details?id=org.example.bumpdrive", true},
      {"itms-apps://itunes.apple.com/app/id1", true},
      {"HTTPS://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://x#Intent;end", false},
      {"https:", false},
      {"", false},
      {"https://example.org/a b", false},
      {"/usr/bin/xterm", false},
  };
  // The scheme is compared without regard to case. A listed scheme alone is not enough: "https:"
  // with nothing behind it and an address containing a blank are both turned down.
  for (const url_case& c : cases) EXPECT_EQ(url_allowed(c.url), c.allowed) << c.url;
}

class widgets : public ui_fixture {
 protected:
  // The current platform is global and outlives the test, so it goes back to Android, the value
  // the links test expects at its start.
  ~widgets() override { set_current_platform(app_platform::android); }
};

TEST_F(widgets, links_open_their_platforms_address_and_refuse_others_headless_only_logging) {
  object* o = rt.create("links");
  auto* l = o->add_component<urlLink>();
  auto* lp = o->add_component<urlLink_platform>();
  lp->url_android = "market://details?id=a";
  lp->url_ios = "itms-apps://itunes.apple.com/app/id1";
  l->url = "file:///etc/passwd";
  l->link();
  // A refused address is still recorded as the last request, so only the log line tells a refusal
  // from an opening.
  EXPECT_EQ(last_url_request(), l->url);
  EXPECT_TRUE(logged("refused to open 'file:///etc/passwd'"));
  EXPECT_EQ(current_platform(), app_platform::android);  // the desktop counts as Android
  lp->link();
  EXPECT_EQ(last_url_request(), lp->url_android);
  EXPECT_TRUE(logged("would open market://details?id=a"));
  set_current_platform(app_platform::ios);
  lp->link();
  EXPECT_EQ(last_url_request(), lp->url_ios);
}

TEST_F(widgets, platform_only_objects_leave_on_the_other_platform_at_their_start) {
  for (app_platform p : {app_platform::android, app_platform::ios}) {
    set_current_platform(p);
    object* a = rt.create("a");
    a->add_component<onlyAndroid>();
    object* i = rt.create("i");
    // With bl_destroy set the object is destroyed on the wrong platform; onlyAndroid, left at its
    // default here, only switches its object off. Hence active_self is checked for one and find
    // for the other.
    i->add_component<onlyIOS>()->bl_destroy = true;
    EXPECT_TRUE(a->active_self() && i->active_self());  // nothing before the start step
    frames(1);
    const bool android = p == app_platform::android;
    EXPECT_EQ(a->active_self(), android);
    EXPECT_EQ(rt.find("i") != nullptr, !android);
    rt.destroy(a);
    // On Android i has already been destroyed, so the pointer may be used only in the iOS pass.
    // The frame after this finishes the removal before the names are used again.
    if (!android) rt.destroy(i);
    frames(1);
  }
}

TEST_F(widgets, the_version_label_and_quit) {
  object* o = rt.create("ver");
  o->add_component<ui_rect>();
  auto* t = o->add_component<ui_text>();
  o->add_component<tx_version>();
  frames(1);
  EXPECT_EQ(t->text, "ver." + app_version());
  EXPECT_EQ(app_version(), "1.0.0");  // the project's version in CMakeLists.txt
  // The count may already hold requests from earlier tests, so only the increase is checked.
  const int before = quit_requests();
  o->add_component<ui_quit>()->quit();
  EXPECT_EQ(quit_requests(), before + 1);
}
