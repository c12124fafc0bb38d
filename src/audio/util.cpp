/*
 * Vibration requests pass the stored option, then land in one shared list that callers read back
 * and clear.
 */
#include "src/audio/util.h"

#include "engine/prefs/pref_store.h"
#include "src/data/pref_keys.h"

namespace {
std::vector<haptic>& journal() {
  static std::vector<haptic> j;
  return j;
}
}  // namespace

bool util::option_vib() { return eng::prefs().get_int(pref_keys::option_vib, pref_keys::option_vib_default) == 1; }

void util::set_option_vib(bool on) { eng::prefs().set_int(pref_keys::option_vib, on ? 1 : 0); }

void util::Vib(haptic pattern) {
  if (!option_vib()) return;
  auto& j = journal();
  j.push_back(pattern);
  if (j.size() > 64) j.erase(j.begin());
}

// This is the live list itself: a later Vib or clear_played changes what the caller holds.
const std::vector<haptic>& util::played() { return journal(); }

void util::clear_played() { journal().clear(); }
