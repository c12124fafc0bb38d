#include "src/ui/pop_message.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(pop_message);

pop_message* pop_message::instance = nullptr;

void pop_message::on_create() {
  instance = this;
  eng::set_singleton("pop_message", this);
}

void pop_message::on_destroy() {
  if (instance == this) instance = nullptr;
}

// Placeholder until the pop-up has its panel: nothing is shown.
void pop_message::open(const std::string& message) { (void)message; }
void pop_message::open(const std::string& message, const std::string& str0) { (void)message, (void)str0; }
void pop_message::open(const std::string& message, const std::string& str0, const std::string& str1) {
  (void)message, (void)str0, (void)str1;
}
void pop_message::close() {}
void pop_message::OnClick(int n) { (void)n; }
int pop_message::add_listener(listener l) { (void)l; return 0; }
void pop_message::remove_listener(int id) { (void)id; }

void pop_message::visit(eng::field_visitor& v) {
  v.op("close", [this] { close(); });
  v.op("OnClick", [this](int n) { OnClick(n); });
}
