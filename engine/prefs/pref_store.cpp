#include "engine/prefs/pref_store.h"

#include <cstdlib>

namespace eng {

namespace {
pref_store* g_current = nullptr;
// The store prefs() hands out while the app has set none; made on first use.
std::unique_ptr<pref_store> g_fallback;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

std::string default_pref_path() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  const std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/bumpdrive/prefs.sqlite3";
  const std::string home = env("HOME");
  if (!home.empty()) return home + "/.local/share/bumpdrive/prefs.sqlite3";
  return "./prefs.sqlite3";
}

pref_store& prefs() {
  if (g_current) return *g_current;
  if (!g_fallback) g_fallback = open_pref_store(":memory:");
  return *g_fallback;
}

void set_prefs(pref_store* store) { g_current = store; }

}  // namespace eng
