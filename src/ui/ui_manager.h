#pragma once
// The panel registry on the UI root: reaches any panel by its panel path ("main", "game/gameOver":
// names of direct children separated by "/", looked up one by one from the UI root, afresh on each
// call) and shows, hides, queries or messages it. A path that does not resolve does nothing, reads
// as closed and logs one line.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ui_manager : public eng::component {
 public:
  static ui_manager* instance;          // the registry, set when it is created
  static eng::ref<eng::object> box_ui;  // the UI root: the object that carries ui_manager

  // Same as control(path, true).
  virtual void open(const std::string& path);
  // Same as control(path, false).
  virtual void close(const std::string& path);
  // Sets the panel object's own active flag.
  void control(const std::string& path, bool bl_active);
  // Sends the message `func` to the panel object (every component with that operation runs it).
  void control_sendMessage(const std::string& path, const std::string& func);
  // Sends the message `func` to the panel object and every object below it.
  void control_Broadcast(const std::string& path, const std::string& func);
  // Whether the panel is active in the hierarchy (it and every object above it are active).
  bool isOpen(const std::string& path) const;
  bool is_open(const std::string& path) const { return isOpen(path); }
  // The panel object, or null.
  eng::object* getGbj(const std::string& path) const;

  // The object at a panel path below `root`, or null (empty names are looked up like any other).
  static eng::object* resolve(eng::object* root, const std::string& path);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
