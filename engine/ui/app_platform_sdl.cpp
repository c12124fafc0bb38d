/*
 * Answers the UI's questions about the device and passes its requests to SDL. The chosen platform,
 * the last address asked for and the quit count live in function-local statics, made on first use
 * and shared by the functions below. Opening an address and quitting both note the request first
 * and then check has_window(), so headless runs can be observed without touching the system.
 */
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/log.h"
#include "engine/ui/app_platform.h"

#ifndef BD_VERSION
#define BD_VERSION "0.0.0"
#endif

namespace eng {

namespace {

app_platform default_platform() {
#if defined(__APPLE__)
  return app_platform::ios;
#else
  return app_platform::android;
#endif
}

app_platform& platform() {
  static app_platform p = default_platform();
  return p;
}

std::string& last_url() {
  static std::string s;
  return s;
}

int& quits() {
  static int n = 0;
  return n;
}

// A window of the player's is open (not the hidden context of headless screenshots).
bool has_window() {
  // Before video is initialised there is no driver name, and that counts as no window.
  const char* d = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return d && std::strcmp(d, "offscreen") != 0 && std::strcmp(d, "dummy") != 0;
}

}  // namespace

std::span<const char* const> enum_names(app_platform) {
  static const char* const n[] = {"android", "ios"};
  return n;
}

app_platform current_platform() { return platform(); }
void set_current_platform(app_platform p) { platform() = p; }

std::string app_version() { return BD_VERSION; }

bool url_allowed(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const bool known = scheme == "http" || scheme == "https" || scheme == "market" || scheme == "itms-apps";
  // The cast keeps UTF-8 bytes above 127 from comparing as negative, which would refuse them as
  // control characters where char is signed.
  if (!known) return false;
  // No blanks or control characters: the address goes to the system as it is.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool open_url(std::string_view url) {
  // Stored before the check, so refused addresses are reported too. The stored copy also supplies
  // the null-terminated text that SDL_OpenURL needs, which a string_view does not promise.
  last_url() = std::string(url);
  if (!url_allowed(url)) {
    log("url", "refused to open '", url, "': only http, https, market and itms-apps addresses open");
    return false;
  }
  if (!has_window()) {
    log("url", "would open ", url, " (no window)");
    return true;
  }
  if (SDL_OpenURL(last_url().c_str()) != 0) {
    log("url", "cannot open ", url, ": ", SDL_GetError());
    return false;
  }
  return true;
}

const std::string& last_url_request() { return last_url(); }

void request_quit() {
  ++quits();
  if (!has_window()) {
    log("app", "quit requested (no window: ignored)");
    return;
  }
  SDL_Event e{};
  // Goes through the event queue, so the quit is handled when the main loop reads its events and
  // not inside this call.
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

int quit_requests() { return quits(); }

}  // namespace eng
