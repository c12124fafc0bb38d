#include "src/hero/hero.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(hero);

hero* hero::instance = nullptr;

void hero::on_create() {
  instance = this;
  eng::set_singleton("hero", this);
}

void hero::on_destroy() {
  if (instance == this) instance = nullptr;
}

void hero::clear() {}
void hero::revive() {}
void hero::reset() {}
void hero::checkEfSetup() {}

void hero::visit(eng::field_visitor& v) {
  v.op("clear", [this] { clear(); });
  v.op("revive", [this] { revive(); });
  v.op("reset", [this] { reset(); });
  v.op("checkEfSetup", [this] { checkEfSetup(); });
}
