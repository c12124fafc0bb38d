/*
 * Runs a local offer wall as a chain of delayed events. A handle made by create_placement goes
 * from requested to ready in arrive, then show_content uses up the ready flag and opens the panel,
 * and dismiss closes it. Connecting, arrival and dismissal do not raise their events at once:
 * callbacks wait in events_ and on_frame runs those that are due, so nothing is raised unless
 * frames are running. The callbacks carry a handle, not a placement, and arrive looks it up again.
 */
#include "engine/platform/offerwall_provider.h"

#include "engine/assets/text_asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/platform/network.h"
#include "engine/platform/platform_object.h"

namespace eng {

BD_REGISTER_COMPONENT(offerwall_provider);

namespace {
// Not owned: whoever sets a replacement keeps it alive until another or null is set. Null brings
// back the local provider.
offerwall_service* g_replacement = nullptr;
bool g_auto_connect = false;
double now() { return runtime::current()->time().unscaled_time; }
}  // namespace

offerwall_service& offerwall_sdk() { return g_replacement ? *g_replacement : the_offerwall_provider(); }
void set_offerwall_sdk(offerwall_service* s) { g_replacement = s; }
offerwall_service* live_offerwall_sdk() {
  return g_replacement ? g_replacement : find_platform_service<offerwall_provider>();
}
offerwall_provider& the_offerwall_provider() { return platform_service<offerwall_provider>(); }

placement_handle offerwall_provider::create_placement(const std::string& name) {
  if (!pages_read_) {
    // Set before reading, so a missing or malformed content file is tried and logged just once. A
    // later change of content has no effect.
    pages_read_ = true;
    const auto text = read_text_asset(content);
    if (!text || !read_offer_pages(*text, pages_)) log("offerwall", "no placement content in '", content, "'");
  }
  placements_[++next_] = placement{name, false, false};
  return next_;
}

void offerwall_provider::request_content(placement_handle h) {
  auto it = placements_.find(h);
  if (it == placements_.end()) return;
  // Set even when no page is known: make_ready can then still deliver this placement, and paint
  // falls back to its name as the title.
  it->second.requested = true;
  if (!pages_.count(it->second.name)) {
    log("offerwall", "the service knows no placement '", it->second.name, "'");
    return;
  }
  if (!hold_content) events_.at(now() + content_latency, [this, h] { arrive(h); });
}

void offerwall_provider::arrive(placement_handle h) {
  auto it = placements_.find(h);
  // A handle may have several arrivals queued; one that comes while the content is already ready
  // raises nothing.
  if (it == placements_.end() || !it->second.requested || it->second.ready) return;
  if (!the_network().reachable()) return;  // the content never comes without a network
  it->second.ready = true;
  content_ready.raise(h);
}

void offerwall_provider::make_ready(const std::string& name) {
  for (auto& [h, p] : placements_)
    if (p.name == name && p.requested && !p.ready) events_.at(now(), [this, h = h] { arrive(h); });
}

bool offerwall_provider::is_content_ready(placement_handle h) {
  auto it = placements_.find(h);
  return it != placements_.end() && it->second.ready;
}

void offerwall_provider::show_content(placement_handle h) {
  auto it = placements_.find(h);
  // A call made while another panel is up is ignored and keeps the ready flag, so it can be
  // repeated after the dismissal.
  if (it == placements_.end() || !it->second.ready || on_screen_) return;
  it->second.ready = false;  // content is shown once; a new request fetches more
  on_screen_ = h;
  shown = it->second.name;
  native_screens::get().open(this);
}

void offerwall_provider::dismiss() {
  if (!on_screen_) return;
  // Copied because on_screen_ is cleared now while the event is raised later, when a new panel may
  // already be up.
  const placement_handle h = on_screen_;
  on_screen_ = 0;
  shown.clear();
  native_screens::get().close(this);
  events_.at(now(), [this, h] { content_dismissed.raise(h); });
}

void offerwall_provider::reconnect() {
  events_.at(now(), [this] {
    ++connects;
    connected = true;
    connect_success.raise();
  });
}

screen_rect offerwall_provider::dismiss_rect(int width, int height) {
  (void)height;
  return {float(width) - 88 - 32, 56, 88, 88};
}

void offerwall_provider::set_auto_connect(bool on) { g_auto_connect = on; }
bool offerwall_provider::auto_connect() { return g_auto_connect; }

void offerwall_provider::on_create() {
  connect_by_itself = g_auto_connect;
  set_singleton("offerwall_provider", this);
  runtime::current()->keep_across_loads(owner());
}

void offerwall_provider::on_frame() {
  // Connects by itself once a network has been reachable for connect_delay seconds.
  if (connect_by_itself && !connected && !connect_due_) {
    if (!the_network().reachable()) {
      // Losing the network restarts the wait: with a delay of 1.5, online from 10 and lost at 11
      // gives no connection at 11.5.
      online_since_ = -1;
    } else if (online_since_ < 0) {
      online_since_ = now();
    } else if (now() - online_since_ >= connect_delay) {
      // Stays set, so the automatic connection is made at most once per provider.
      connect_due_ = true;
      reconnect();
    }
  }
  // Comes last so that a connection queued above can be raised in this same frame.
  events_.run(now());
}

void offerwall_provider::on_destroy() {
  if (runtime::current()) native_screens::get().close(this);
  // Another provider may have taken the name since; its registration is left alone.
  if (find_singleton("offerwall_provider") == this) set_singleton("offerwall_provider", nullptr);
}

void offerwall_provider::tap(vec2 p, int width, int height) {
  if (inside(dismiss_rect(width, height), p)) dismiss();
}

void offerwall_provider::back() { dismiss(); }

void offerwall_provider::paint(draw2d& d, int width, int height) {
  const float w = float(width), h = float(height);
  d.rect({0, 0, w, h}, {0.09f, 0.1f, 0.2f, 1});
  d.rect({0, 0, w, 200}, {0.36f, 0.3f, 0.85f, 1});
  const auto it = pages_.find(shown);
  const offer_page page = it != pages_.end() ? it->second : offer_page{shown, "", {}};
  d.text(page.title, {40, 60, w - 200, 70}, {52, {1, 1, 1, 1}, text_align::left});
  d.text(page.subtitle, {40, 130, w - 80, 50}, {28, {0.9f, 0.9f, 1, 1}, text_align::left});
  float y = 240;
  for (const auto& [what, gives] : page.offers) {
    // At width 1080 a row is 1016 wide from x 32: its text is clipped at 824 and the badge starts
    // at 848.
    const screen_rect row{32, y, w - 64, 130};
    d.rect(row, {1, 1, 1, 0.08f});
    d.push_clip({row.x, row.y, row.w - 224, row.h});
    d.text(what, {row.x + 24, row.y + 22, row.w - 248, 96}, {32, {1, 1, 1, 1}, text_align::left});
    d.pop_clip();
    const screen_rect badge{row.x + row.w - 200, row.y + 30, 176, 70};
    d.rect(badge, {1, 0.78f, 0.3f, 1});
    d.text(gives, {badge.x + 8, badge.y + 16, badge.w - 16, 50}, {30, {0.1f, 0.1f, 0.2f, 1}, text_align::center});
    y += 150;
  }
  d.text("Offers by the game's partners", {40, h - 90, w - 80, 50}, {24, {0.7f, 0.7f, 0.8f, 1}, text_align::left});
  draw_close_control(d, dismiss_rect(width, height), {0, 0, 0, 0.35f});
}

void offerwall_provider::visit(field_visitor& v) {
  v("connect_delay", connect_delay);
  v("content_latency", content_latency);
  v("hold_content", hold_content);
  v("connect_by_itself", connect_by_itself);
  v("content", content);
  v("connected", connected);
  v("shown", shown);
  v("connects", connects);
  v.op("make_ready", [this](std::string name) { make_ready(name); });
  v.op("reconnect", [this] { reconnect(); });
  v.op("dismiss", [this] { dismiss(); });
}

}  // namespace eng
