#pragma once
// The panel registry: opens and closes panels by their "/"-separated path below the UI root.
// This is the least the game flow needs; the screens register with it as they are built.
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"

class ui_manager : public eng::component {
 public:
  static ui_manager* instance;

  // Shows the panel at path ("main", "game/gameOver").
  virtual void open(const std::string& path);
  // Hides the panel at path.
  virtual void close(const std::string& path);
  // Whether the panel at path is open.
  bool is_open(const std::string& path) const { return open_.count(path) != 0; }

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  std::set<std::string> open_;
};
