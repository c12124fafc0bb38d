#pragma once
// The one message pop-up of the game: a text and one or two buttons, with a class-level event that
// reports which button was pressed.
#include <functional>
#include <string>

#include "engine/core/component.h"

class pop_message : public eng::component {
 public:
  static pop_message* instance;  // the pop-up, set when it is created
  using listener = std::function<void(int)>;

  // The message with one button labelled with the localised "ok".
  void open(const std::string& message);
  // The message with one button labelled str0.
  void open(const std::string& message, const std::string& str0);
  // The message with two buttons labelled str0 and str1.
  void open(const std::string& message, const std::string& str0, const std::string& str1);
  // Empties the listeners and hides the pop-up.
  void close();
  // Button n (0 or 1) was pressed.
  void OnClick(int n);
  // Adds a listener of OnButton; returns its id for remove_listener.
  static int add_listener(listener l);
  static void remove_listener(int id);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
