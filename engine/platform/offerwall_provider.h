#pragma once
// The local offer-wall service: connects by itself a little after it is made (once a network is
// reachable), fetches the content of the placements it knows (assets/services/offerwall.settings) and
// shows it as a full-screen panel with a dismiss control. Tests and scripts choose the order in which
// content becomes ready: with `hold_content` set, content comes only through `make_ready NAME`.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/native_screen.h"
#include "engine/platform/offerwall_service.h"
#include "engine/platform/pending_events.h"

namespace eng {

// What a placement shows: a title and rows of offers.
struct offer_page {
  std::string title;
  std::string subtitle;
  std::vector<std::pair<std::string, std::string>> offers;  // what to do, what it gives
};

class offerwall_provider : public component, public offerwall_service, public native_screen {
 public:
  // --- settings ---
  float connect_delay = 1.5f;      // seconds from start (or from the network coming back) to connect success
  float content_latency = 0.8f;    // seconds from a request to its content
  bool hold_content = false;       // content comes only through make_ready
  bool connect_by_itself = false;  // connects after connect_delay (set from auto_connect() when made)
  std::string content = "services/offerwall.settings";

  // --- state, for automation ---
  bool connected = false;
  std::string shown;  // the placement on screen, or ""
  int connects = 0;

  placement_handle create_placement(const std::string& name) override;
  void request_content(placement_handle p) override;
  bool is_content_ready(placement_handle p) override;
  void show_content(placement_handle p) override;

  // The content of the requested placement `name` arrives now (for every handle of that name).
  void make_ready(const std::string& name);
  // Raises connect success again (a reconnection).
  void reconnect();
  // Whether providers made from now on connect by themselves (default false: tests and headless runs
  // that do not launch through the splash never see the wall unless they ask; the app turns it on
  // for runs that start with the splash).
  static void set_auto_connect(bool on);
  static bool auto_connect();
  // The dismiss control on a width x height screen.
  static screen_rect dismiss_rect(int width, int height);

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(field_visitor& v) override;
  void paint(draw2d& d, int width, int height) override;
  void tap(vec2 p, int width, int height) override;
  void back() override;

 private:
  struct placement {
    std::string name;
    bool requested = false, ready = false;
  };
  void arrive(placement_handle h);
  void dismiss();

  std::map<std::string, offer_page> pages_;
  bool pages_read_ = false;
  std::map<placement_handle, placement> placements_;
  placement_handle next_ = 0, on_screen_ = 0;
  pending_events events_;
  bool connect_due_ = false;
  double online_since_ = -1;
};

offerwall_provider& the_offerwall_provider();
// Reads the placement pages of an offer-wall content file (JSON text): {"placements": {"Lobby1":
// {"title", "subtitle", "offers": [["do this", "get that"], ...]}}}; false (pages empty) when malformed.
bool read_offer_pages(const std::string& json_text, std::map<std::string, offer_page>& pages);

}  // namespace eng
