/*
 * Forwards the screens' requests to the sound, panel and service managers through their static
 * instances. Leaderboard requests go by operation name through eng::call_member, so this code
 * names none of the service's own methods.
 */
#include "src/ui/screen_calls.h"

#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "src/audio/sound_manager.h"
#include "src/services/service_manager.h"
#include "src/ui/ui_manager.h"

namespace screen_calls {

void play_sound(const char* name) {
  if (sound_manager::instance[0]) sound_manager::instance[0]->playOneShot(name);
}

void open_panel(const char* path) {
  if (ui_manager::instance) ui_manager::instance->open(path);
}

void close_panel(const char* path) {
  if (ui_manager::instance) ui_manager::instance->close(path);
}

bool panel_open(const char* path) { return ui_manager::instance && ui_manager::instance->isOpen(path); }

namespace {
void call_services(const char* operation, const eng::args& a) {
  service_manager* s = service_manager::instance;
  if (!s) return;
  // A false result is only logged, so the calling screen carries on.
  if (!eng::call_member(*s->owner(), operation, a, s)) eng::log("ui", "no leaderboard operation ", operation);
}
}  // namespace

void leaderboard(const char* operation) { call_services(operation, {}); }

// The stage travels as the single argument; the other overload sends an empty list.
void leaderboard(const char* operation, int stage) { call_services(operation, {eng::value(stage)}); }

}  // namespace screen_calls
