#pragma once
// The base of every piece of game logic attached to a scene object.
//
// Lifecycle (all hooks optional):
//   on_create   once, the first time the object is active in hierarchy (on load, clone or later)
//   on_enable   each time the component becomes active (object active in hierarchy and enabled)
//   on_start    once, before the first physics step or frame step, never inside the creating call
//   on_physics_step  each fixed step, before the physics world steps
//   on_frame    each frame
//   on_collision / on_trigger  after the physics world step that found a new contact
//   on_app_pause     when the app goes to the background (true) or comes back (false)
//   on_disable  each time it stops being active; its routines stop then
//   on_destroy  once, when the object is destroyed, if on_create ran
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/contact.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class object;
class runtime;
struct component_type;

class component : public detail::ref_target {
 public:
  component() = default;
  component(const component& o);  // copies the enabled flag only; the copy is unattached
  component& operator=(const component&) = delete;
  virtual ~component();

  // The object this component is attached to.
  object* owner() const { return owner_; }
  // The registered type, or null for an unregistered type.
  const component_type* type() const { return type_; }
  // The registered type name ("hero"), or "?" for an unregistered type.
  std::string_view type_name() const;

  // Own enabled flag; the component is active when this is set and its object is active in hierarchy.
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  bool active() const { return hooked_; }
  bool started() const { return started_; }

  // Describes fields, properties and operations (see field_visitor).
  virtual void visit(field_visitor& v) { (void)v; }

  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  virtual void on_physics_step() {}
  virtual void on_frame() {}
  virtual void on_collision(const collision& c) { (void)c; }
  virtual void on_trigger(const trigger_contact& t) { (void)t; }
  virtual void on_app_pause(bool paused) { (void)paused; }
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // Starts a routine owned by this component; it runs at once up to its first wait. Ignored when the
  // component is not active (a routine cannot run on an inactive object).
  void start_routine(routine r);
  // Stops every routine of this component.
  void stop_all_routines();
  // Number of routines still running.
  std::size_t routine_count() const { return routines_.size(); }
  // Calls fn after `seconds` of game time, unless this component is destroyed first.
  void invoke_after(double seconds, std::function<void()> fn);

 private:
  friend class object;
  friend class runtime;
  friend void resume_routine(const std::shared_ptr<detail::routine_state>& s);
  void finish_routine(detail::routine_state* s);

  object* owner_ = nullptr;
  const component_type* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool hooked_ = false;       // on_enable ran without a matching on_disable
  bool started_ = false;
  bool start_queued_ = false;
  int tick_index_ = -1;       // slot in the runtime's list of active components
  int frame_index_ = -1;      // slot in its list of those with a frame hook
  int physics_index_ = -1;    // slot in its list of those with a physics-step hook
  std::vector<std::shared_ptr<detail::routine_state>> routines_;
};

// Resumes a routine's innermost frame and cleans up when it ended or was stopped.
void resume_routine(const std::shared_ptr<detail::routine_state>& s);

}  // namespace eng
