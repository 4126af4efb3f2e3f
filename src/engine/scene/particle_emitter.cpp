/*
 * Simulates short-lived particles in space relative to their object and draws them as sprites or
 * plain rectangles. Playing spawns the burst at once; after that each update ages and moves the
 * live particles, drops the expired ones and then spawns what the rate owes. Since positions are
 * relative, particles already in the air move along with the object.
 */
#include "engine/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/random/random.h"

namespace engine {
void ParticleEmitter::Play() {
  // A burst alone has nothing more to emit.
  emitting_ = settings_.rate > 0.0f;
  emitTime_ = 0.0f;
  owed_ = 0.0f;
  Spawn(settings_.burstCount);
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    particles_.clear();
  }
}

void ParticleEmitter::OnEnable() {
  if (settings_.playOnEnable) {
    Play();
  }
}

void ParticleEmitter::OnDisable() {
  Stop(true);
}

void ParticleEmitter::Update(float deltaTime) {
  Simulate(deltaTime);
}

void ParticleEmitter::Spawn(int count) {
  // Particles beyond the limit are dropped, not owed for later; a room of zero or less spawns
  // nothing.
  const int room = settings_.maxParticles - static_cast<int>(particles_.size());
  count = std::min(count, room);
  Random& random = CosmeticRandom();
  for (int i = 0; i < count; ++i) {
    const float speed = settings_.startSpeedMin +
                        (settings_.startSpeedMax - settings_.startSpeedMin) * random.NextFloat01();
    // The spread is centred on the direction: with direction 90 and spread 30, a draw of 0 gives
    // 75 degrees and 0.5 gives 90.
    const float degrees =
        settings_.directionDegrees + (random.NextFloat01() - 0.5f) * settings_.spreadDegrees;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    Particle particle;
    particle.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    particle.lifetime = settings_.lifetime;
    particles_.push_back(particle);
  }
}

void ParticleEmitter::Simulate(float deltaTime) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(deltaTime > 0.0f)) {
    return;
  }
  for (Particle& p : particles_) {
    p.age += deltaTime;
    // Velocity is updated before position, so gravity already counts in the same step.
    p.velocity += settings_.gravity * deltaTime;
    p.position += p.velocity * deltaTime;
  }
  // Expired particles go before new ones are spawned, which frees room under the limit.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) {
    return;
  }
  // Emission time is cut at the end of the duration, so a one-shot makes exactly its share.
  float emitFor = deltaTime;
  if (!settings_.loop) {
    // With duration 1.0 and 0.9 already spent, a step of 0.25 emits for only 0.1.
    emitFor = std::max(0.0f, std::min(deltaTime, settings_.duration - emitTime_));
  }
  emitTime_ += deltaTime;
  owed_ += emitFor * std::max(0.0f, settings_.rate);
  // The allowance keeps float steps that add up to a whole particle from falling just short.
  const int due = static_cast<int>(owed_ + 1e-4f);
  // The fraction carries over: at rate 10, a step of 0.25 owes 2.5, spawns 2 and keeps 0.5, so the
  // next equal step spawns 3.
  owed_ -= static_cast<float>(due);
  Spawn(due);
  if (!settings_.loop && emitTime_ >= settings_.duration) {
    emitting_ = false;
  }
}

std::optional<Rect> ParticleEmitter::WorldBounds() const {
  if (particles_.empty() || GetColor().ToBytes().a == 0) {
    return std::nullopt;
  }
  Vec2 min = particles_.front().position;
  Vec2 max = min;
  for (const Particle& p : particles_) {
    min = {std::min(min.x, p.position.x), std::min(min.y, p.position.y)};
    max = {std::max(max.x, p.position.x), std::max(max.y, p.position.y)};
  }
  // Scale runs linearly between start and end, so the larger magnitude bounds every particle: size
  // 2 with scales 1 and 0.5 pads the box by 1 on each side.
  const float half = 0.5f * settings_.size *
                     std::max(std::fabs(settings_.startScale), std::fabs(settings_.endScale));
  const Vec2 origin = Owner().Position().XY();
  return Rect::FromMinMax(origin + min - Vec2{half, half}, origin + max + Vec2{half, half});
}

void ParticleEmitter::Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const {
  // Recentring the mapping on the object lets the drawing code use the relative positions
  // directly.
  EmitParticles(list, mapping.CenteredOn(Owner().Position().XY()), depth);
}

void ParticleEmitter::EmitParticles(DrawList& list, const ScreenMapping& local,
                                    DrawDepth depth) const {
  const Color tint = TintFor(settings_.sprite);
  for (const Particle& p : particles_) {
    // A lifetime of zero or less counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const float scale = settings_.startScale + (settings_.endScale - settings_.startScale) * t;
    const float side = std::fabs(settings_.size * scale) * local.pixelsPerUnit;
    const Color color = Color::Lerp(settings_.startColor, settings_.endColor, t).Modulate(tint);
    if (side <= 0.0f || color.ToBytes().a == 0) {
      continue;
    }
    const Vec2 center = local.ToPixels(p.position);
    const Rect dest{center.x - side * 0.5f, center.y - side * 0.5f, side, side};
    if (settings_.sprite.empty()) {
      list.AddRect(depth, dest, color);
      continue;
    }
    SpriteCommand command;
    command.atlas = settings_.atlas;
    command.sprite = settings_.sprite;
    command.dest = dest;
    command.tint = color;
    list.AddSprite(depth, std::move(command));
  }
}

}  // namespace engine
