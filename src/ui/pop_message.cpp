/*
 * Drives one message pop-up through a static instance, so a call made on another component still
 * acts on the registered one. The open overloads go through show, which fills the text and
 * buttons. A press goes through OnClick to a routine that hides the panel, waits for the end of
 * the frame, tells the listeners and then closes. Each close empties the shared listener list, so
 * a listener has to be added again for a later message.
 */
#include "src/ui/pop_message.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"
#include "src/data/localStr.h"

BD_REGISTER_COMPONENT(pop_message);

pop_message* pop_message::instance = nullptr;

namespace {
struct listeners {
  std::vector<std::pair<int, pop_message::listener>> list;
  // Ids keep rising even after close empties the list, so an old id cannot match a newer listener.
  int next = 1;
};
// OnButton: the class-level event, shared by every pop-up and kept for the whole run.
listeners& OnButton() {
  static listeners l;
  return l;
}
}  // namespace

void pop_message::on_create() {
  instance = this;
  eng::set_singleton("pop_message", this);
  // Starts hidden, and drops listeners left from an earlier pop-up, since the list outlives the
  // components.
  close();
}

void pop_message::on_destroy() {
  // A newer pop-up may have taken the slot already; the test keeps its registration.
  if (instance == this) instance = nullptr;
}

void pop_message::show(const std::string& message, const std::string& str0, const std::string* str1) {
  pop_message* p = instance ? instance : this;
  if (p->tx) p->tx->set_text(message);
  if (p->pop) p->pop->set_active(true);
  if (p->ar_tx_bt.size() > 0 && p->ar_tx_bt[0]) p->ar_tx_bt[0]->set_text(str0);
  if (p->ar_bt.size() > 0 && p->ar_bt[0]) p->ar_bt[0]->set_active(true);
  if (str1 && p->ar_tx_bt.size() > 1 && p->ar_tx_bt[1]) p->ar_tx_bt[1]->set_text(*str1);
  // Set on each show, in both directions: a null str1 hides the second button left over from a
  // two-button message.
  if (p->ar_bt.size() > 1 && p->ar_bt[1]) p->ar_bt[1]->set_active(str1 != nullptr);
}

void pop_message::open(const std::string& message) { show(message, localStr::getStr("ok"), nullptr); }
void pop_message::open(const std::string& message, const std::string& str0) { show(message, str0, nullptr); }
void pop_message::open(const std::string& message, const std::string& str0, const std::string& str1) {
  show(message, str0, &str1);
}

void pop_message::close() {
  OnButton().list.clear();
  pop_message* p = instance ? instance : this;
  if (p->pop) p->pop->set_active(false);
}

void pop_message::OnClick(int n) {
  pop_message* p = instance ? instance : this;
  // Started on p, so the routine works with the registered pop-up's own objects.
  p->start_routine(p->co_OnClick(n));
}

eng::routine pop_message::co_OnClick(int n) {
  if (pop) pop->set_active(false);
  co_await eng::end_of_frame();
  // Listeners may add or remove listeners while being told; they hear of this click only.
  auto ls = OnButton().list;
  for (auto& [id, fn] : ls)
    if (fn) fn(n);
  close();
}

int pop_message::add_listener(listener l) {
  auto& e = OnButton();
  e.list.emplace_back(e.next, std::move(l));
  return e.next++;
}

void pop_message::remove_listener(int id) {
  // An id already dropped by close matches nothing and changes nothing.
  std::erase_if(OnButton().list, [id](const auto& l) { return l.first == id; });
}

int pop_message::listener_count() { return int(OnButton().list.size()); }

void pop_message::visit(eng::field_visitor& v) {
  v("pop", pop);
  v("tx", tx);
  v("ar_bt", ar_bt);
  v("ar_tx_bt", ar_tx_bt);
  v.op("open", [this](const eng::args& a) {
    const std::string m = a.size() > 0 ? a[0].as_text() : std::string();
    if (a.size() >= 3)
      open(m, a[1].as_text(), a[2].as_text());
    else if (a.size() == 2)
      open(m, a[1].as_text());
    else
      open(m);
  });
  v.op("close", [this] { close(); });
  v.op("OnClick", [this](int n) { OnClick(n); });
  v.prop("listener_count", [] { return listener_count(); });
  v.prop("is_shown", [this] {
    pop_message* p = instance ? instance : this;
    return p->pop && p->pop->active_in_hierarchy();
  });
}
