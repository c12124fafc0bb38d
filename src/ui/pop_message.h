#pragma once
// The one message pop-up of the game: a text and one or two buttons, with a class-level event that
// reports which button was pressed. The holder object stays active; `pop` is what shows and hides.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_text.h"

class pop_message : public eng::component {
 public:
  static pop_message* instance;  // the pop-up, set when it is created
  using listener = std::function<void(int)>;

  eng::ref<eng::object> pop;                        // the visible pop-up (activated to show it)
  eng::ref<eng::ui_text> tx;                        // the message
  std::vector<eng::ref<eng::object>> ar_bt{2};      // the two buttons; 0 is the first (default)
  std::vector<eng::ref<eng::ui_text>> ar_tx_bt{2};  // their labels, same order

  // The message with one button labelled with the localised "ok".
  void open(const std::string& message);
  // The message with one button labelled str0.
  void open(const std::string& message, const std::string& str0);
  // The message with two buttons labelled str0 and str1.
  void open(const std::string& message, const std::string& str0, const std::string& str1);
  // Empties the listeners and hides the pop-up.
  void close();
  // Button n (0 or 1) was pressed: hides the pop-up now, tells the listeners at the end of the frame.
  void OnClick(int n);
  // Adds a listener of OnButton; returns its id for remove_listener.
  static int add_listener(listener l);
  static void remove_listener(int id);
  // Number of listeners of OnButton.
  static int listener_count();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine co_OnClick(int n);
  void show(const std::string& message, const std::string& str0, const std::string* str1);
};
