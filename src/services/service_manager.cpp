#include "src/services/service_manager.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"
#include "src/game/game.h"

BD_REGISTER_COMPONENT(service_manager);

service_manager* service_manager::instance = nullptr;

void service_manager::on_create() {
  instance = this;
  eng::set_singleton("service_manager", this);
}

void service_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void service_manager::reportScore_timeRace(int stage) {
  const long long ms = game::instance ? std::llround(double(game::instance->timeScore) * 1000.0) : 0;
  reports.push_back(std::to_string(stage) + "=" + std::to_string(ms));
}

void service_manager::reportScore_clear() {
  const int cleared = game::instance ? game::instance->bestStage() - 1 : 0;
  reports.push_back("clear=" + std::to_string(cleared));
}

void service_manager::visit(eng::field_visitor& v) {
  v("reports", reports);
  v.op("reportScore_timeRace", [this](int s) { reportScore_timeRace(s); });
  v.op("reportScore_clear", [this] { reportScore_clear(); });
}
