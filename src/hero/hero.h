#pragma once
// The player's vehicle: a rigid body that the game moves only with forces and torques. While the
// primary pointer is held it turns to its right; released, it drives straight on in its new heading.
// The drive acts only on the ground; boost pads triple it and make blocks pass-through for a while,
// jump pads throw it up, a self-righting torque keeps its wheels down. Contacts with the course push
// it around and tell the piece touched what happened; falling below a height that trails the course
// ends the attempt, entering the clear zone clears the stage.
//
// Physics step, in order: clear drive (then nothing else), ground check (three rays, the long one
// gates everything), steering input, [locked: stop], steering, drive, pads, self-righting.
// Frame step, in order: steering sound, [clear: stop], release, fall, boost time, [locked: stop],
// timers, stuck lift (hanging still in the air, or held still on the ground against a piece).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"

namespace eng {
class rigid_body;
class particle_system;
class audio_source;
class object;
}  // namespace eng
class skin;

class hero : public eng::component {
 public:
  static hero* instance;  // the one hero of the scene

  // --- drive constants ---
  static constexpr float maxSpeed = 8;           // speed cap on the ground, units per second
  static constexpr float accelSpeed = 20;        // drive force factor
  static constexpr float turnAccelRatio = 0.4f;  // drive factor while steering
  static constexpr float maxTurnSpeed = 8;       // steering rate when a press starts, degrees per step
  static constexpr float minTurnSpeed = 8;       // lowest steering rate, degrees per step
  static constexpr float noMoveTime = 0.1f;      // seconds hanging still in the air before the stuck lift
  static constexpr float pinTime = 0.5f;         // seconds held still against a piece before the stuck lift
  static constexpr float stability = 0.2f;       // look-ahead of the self-righting torque
  static constexpr float stableSpeed = 0.5f;     // strength of the self-righting torque

  // --- scene data ---
  int m_WhatIsGround = 0;                             // layer mask of the ground for the ground rays
  std::vector<eng::ref<eng::object>> ar_groundCheck;  // ray origins: 0 and 1 short rays, 2 the long ray
  float boostTime = 3;                                // seconds of one boost; the cap of boostTimer
  eng::ref<eng::object> box_skin;                     // parent of the skin model
  eng::ref<eng::object> ef_boost;                     // active exactly while boosting
  eng::ref<eng::object> ef_boost_aura;                // boost aura, scaled per skin
  eng::ref<eng::object> ef_clear;                     // active during the clear drive
  eng::ref<eng::particle_system> ef_boostTail;        // boost tail; lifetime follows the boost left
  eng::ref<eng::particle_system> ef_smoke1;           // drift smoke, one particle per step while steering
  eng::ref<eng::particle_system> ef_smoke2;
  eng::template_ref ef_hitBottom;          // landing effect (pooled)
  eng::ref<eng::audio_source> sound_turn;  // steering sound; only its volume is set

  // --- run-time state ---
  eng::ref<eng::rigid_body> rigid;  // the hero's body
  eng::vec3 spos{0};                // start position
  eng::vec3 sang{0};                // start orientation, Euler degrees
  eng::vec3 dir_force{0};           // heading the drive force pushes along
  bool bl_turning = false;          // a steering press is in progress
  float turnSpeed = 0;              // current steering rate, degrees per step
  bool keyDown = false;             // the steering press as sampled in the last physics step
  bool bl_grounded = false;         // stood on the ground in the last physics step
  bool bl_moveLock = true;          // movement locked until the next press
  float _boostTimer = 0;            // backing value of boostTimer, seconds
  bool bl_boost = false;            // boosting
  float gameOverY = -7;             // falling below this height ends the attempt
  eng::ref<eng::object> saveTrans;  // the revive point: a floor piece
  float stompTimer = 0;             // air time, 0..3 seconds (the landing effect needs > 0.4)
  float jumpTimer = 0;              // seconds since the last jump, capped at 1
  float hitTimer = 0;               // wall-bump cool-down, seconds
  float noMoveTimer = 0;            // accumulated seconds hanging still in the air
  float pinTimer = 0;               // seconds held still on the ground with the drive on (against a piece)
  float t_sound_turn_volume = 0;    // steering-sound volume, 0..1
  bool bl_clear = false;            // in the clear drive
  float clear_tx = 0;               // target x of the clear drive
  float clear_tx_timer = 0;         // seconds until a new clear_tx is drawn
  eng::ref<skin> currentSkin;       // the skin model shown
  eng::ref<eng::object> ef_tail;    // the skin's tail effect, shown while not boosting

  // Boost time left, seconds; writes are capped at boostTime.
  float boostTimer() const { return _boostTimer; }
  void set_boostTimer(float v);

  // --- driving (hero.cpp) ---
  // Puts the hero at a world position in its start orientation, unmoving, unboosted and locked.
  void reset(eng::vec3 tpos);
  void boostOn();
  void boostOff();
  // Every active block and red block becomes solid (true) or pass-through (false).
  void setAllCrackCollider(bool bl);
  // The game-over height follows the hero: 10 units below it.
  void updateGameOverY();

  // --- outcomes (hero_contacts.cpp) ---
  // Switches the hero to the clear drive.
  virtual void clear();
  // Puts the hero 2 above and 2 beyond its revive point, locked.
  virtual void revive();
  // Forgets the revive point and puts the hero back at its start, locked.
  virtual void reset();

  // --- appearance (hero_appearance.cpp) ---
  // Shows skin number n (its row in the catalogue) under box_skin and stores it as the chosen one.
  void setSkin(int n);
  // Applies the stored skin size to box_skin.
  void checkSkinSize();
  // Steps the stored skin size 0 -> 1 -> 2 -> 3 -> 4 -> 0 and applies it.
  void toggleSkinSize();
  // Fits the tail and the boost aura to the skin model and its size.
  virtual void checkEfSetup();

  void on_create() override;
  void on_start() override;
  void on_physics_step() override;
  void on_frame() override;
  void on_collision(const eng::collision& c) override;
  void on_trigger(const eng::trigger_contact& t) override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  void clearDrive(float step);
  void selfRight();
  eng::routine homeRunGameOver();
};
