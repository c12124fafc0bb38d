// The hero's look: the skin model under box_skin, the stored skin size, and the boost effects fitted
// to both.
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/particle_system.h"
#include "src/data/pref_keys.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/skins/skin.h"
#include "src/skins/skin_manager.h"

namespace {
// Uniform scale of box_skin for each stored skin size.
constexpr float size_scale[] = {1.0f, 1.3f, 2.3f, 3.5f, 0.8f};
constexpr int size_count = 5;
}  // namespace

void hero::setSkin(int n) {
  eng::object* box = box_skin.get();
  if (!box) return;
  std::string code = skin_manager::code(n);
  if (code.empty() && n != 0) {
    // A stored choice outside the catalogue would leave the hero without a model.
    eng::log("hero", "skin ", n, " is not in the catalogue; showing skin 0");
    n = 0;
    code = skin_manager::code(0);
  }
  const eng::object* proto = code.empty() ? nullptr : eng::load_template("skin/" + code);
  if (!proto) {
    // A missing model keeps the one shown, and the choice is not stored.
    eng::log("hero", "no skin model for skin ", n, code.empty() ? "" : " (skin/" + code + ")");
    return;
  }
  for (std::size_t i = 0; i < box->child_count(); ++i) eng::rt().destroy(box->child(i));
  eng::object* clone = eng::rt().instantiate(*proto, box);
  clone->send_message("lightOff");
  currentSkin = clone->get_component<skin>();
  if (game::instance) game::instance->set_currentSkin(n);
  checkEfSetup();
}

void hero::checkSkinSize() {
  const int s = eng::prefs().get_int(pref_keys::skin_size, pref_keys::skin_size_default);
  if (s < 0 || s >= size_count || !box_skin) return;
  box_skin->set_local_scale(eng::vec3(size_scale[s]));
}

void hero::toggleSkinSize() {
  const int s = eng::prefs().get_int(pref_keys::skin_size, pref_keys::skin_size_default);
  eng::prefs().set_int(pref_keys::skin_size, s + 1 >= size_count ? 0 : s + 1);
  checkSkinSize();
  checkEfSetup();
}

void hero::checkEfSetup() {
  skin* s = currentSkin.get();
  ef_tail = s ? s->ef_tail.get() : nullptr;
  if (ef_tail && ef_boostTail) ef_boostTail->owner()->set_position(ef_tail->position());
  if (s && ef_boost_aura && box_skin)
    ef_boost_aura->set_local_scale(eng::vec3(s->boostAuraSize * box_skin->local_scale().x));
}
