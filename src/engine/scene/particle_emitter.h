#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/scene/world_drawable.h"

namespace engine {

// What an emitter makes. Units are the world's (or, under a canvas, the canvas's); angles are
// degrees counter-clockwise from the x axis.
struct ParticleSettings {
  int burstCount = 10;    // made at once by Play
  float rate = 0.0f;      // made per second while emitting
  float duration = 1.0f;  // how long Play emits at the rate
  bool loop = false;      // emit at the rate until Stop
  float lifetime = 1.0f;  // seconds a particle lives
  float startSpeedMin = 1.0f;
  float startSpeedMax = 2.0f;
  float directionDegrees = 90.0f;
  float spreadDegrees = 360.0f;  // the full width of the cone around the direction
  Vec2 gravity;                  // units per second squared
  float size = 0.2f;             // side of a particle at scale 1
  float startScale = 1.0f;
  float endScale = 0.0f;
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0.0f);
  std::string atlas;
  std::string sprite;  // empty: plain squares
  int maxParticles = 256;
  bool playOnEnable = false;
};

struct Particle {
  Vec2 position;  // from the emitter
  Vec2 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
};

// Bursts and streams of short-lived sprites (a dish done, coins, dust), moving from the
// emitter's position and with it. Directions and speeds come from the cosmetic random stream,
// so gameplay draws never change when effects are added. Play works on an inactive object too
// (an effect is played, then shown); disabling the object clears the particles.
class ParticleEmitter : public WorldDrawable {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(ParticleSettings settings) : settings_(std::move(settings)) {}

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }

  // Makes the burst and, with a rate, emits for the duration (or until Stop, when looping).
  void Play();
  // Ends emitting; the particles alive live out their time unless cleared.
  void Stop(bool clear = false);
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  std::size_t ParticleCount() const { return particles_.size(); }
  std::span<const Particle> Particles() const { return particles_; }

  // Moves time on (Update does this each frame in game time).
  void Simulate(float deltaTime);

  // Draws the particles through a mapping whose origin is the emitter; the world pass calls
  // it with its camera, a UI walker with the canvas's.
  void EmitParticles(DrawList& list, const ScreenMapping& local, DrawDepth depth) const;

  std::optional<Rect> WorldBounds() const override;
  void Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update(float deltaTime) override;

 private:
  void Spawn(int count);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0.0f;
  float owed_ = 0.0f;  // particles due at the rate, not yet made
};

}  // namespace engine
