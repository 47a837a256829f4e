/*
 * Simulates particles and draws them as turned quads. Play starts a cycle, and Update passes the
 * frame time to Simulate, which ages and moves the living particles, removes the expired ones and
 * then emits new ones. Emission can end while particles are still alive: the system counts as
 * playing until the last one is gone. Positions are stored in world space or relative to the
 * object, and bounds and Draw add the object's position in the second case.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Geometry.h"

namespace lumo {
namespace {

// A soft white dot shared by every particle system without a sprite.
Texture2D* DotTexture() {
  static std::shared_ptr<Texture2D> tex = [] {
    const int n = 32;
    auto t = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // The dot is solid up to two thirds of its radius and then fades to nothing at the rim: at
        // distance 0.8 alpha is 0.6.
        float a = std::clamp((1 - d) * 3, 0.0f, 1.0f);
        t->SetPixel(x, y, Color(1, 1, 1, a));
      }
    t->name = "particle-dot";
    return t;
  }();
  return tex.get();
}

}  // namespace

// A fixed value draws no random number.
float MinMax::Sample() const { return min == max ? min : Random::Range(min, max); }

Vec3 ParticleSystem::Origin() const { return transform()->position(); }

void ParticleSystem::Start() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  // Resuming keeps the cycle time and the emission carry, and fires no second burst.
  if (paused_) {
    paused_ = false;
    return;
  }
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  paused_ = false;
  if (clear) {
    particles_.clear();
    playing_ = false;
  }
}

void ParticleSystem::Emit(int count) {
  const Vec3 origin = simulationSpace == ParticleSimulationSpace::World ? Origin() : Vec3{};
  // Particles beyond the limit are dropped, not held back for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p{};
    float ang = (directionAngle + (spreadAngle >= 360 ? Random::Range(0.0f, 360.0f)
                                                        : Random::Range(-spreadAngle / 2, spreadAngle / 2))) *
                kDeg2Rad;
    Vec3 dir{std::cos(ang), std::sin(ang), 0};
    // The square root spreads particles evenly over the area: a random 0.25 gives half the radius,
    // and that inner circle holds a quarter of the area.
    float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Random::value()) : 0;
    float ra = Random::Range(0.0f, 2 * kPi);
    p.pos = origin + Vec3(std::cos(ra) * r, std::sin(ra) * r, 0);
    p.vel = dir * startSpeed.Sample();
    // The lower limit keeps Draw from dividing by a zero life.
    p.life = std::max(0.01f, startLifetime.Sample());
    p.size = startSize.Sample();
    p.rotation = startRotation.Sample();
    particles_.push_back(p);
  }
  // Particles emitted without Play also mark the system as playing; Simulate ends that once they
  // have expired.
  if (count > 0) playing_ = true;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.vel.y -= 9.81f * gravityModifier * dt;
    p.pos += p.vel * dt;
  }
  // Removing before emitting makes room under maxParticles, and leaves Draw only particles whose
  // age is below their life after a step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  if (!emitting_) {
    if (particles_.empty()) playing_ = false;
    return;
  }
  time_ += dt;
  // The fraction is carried over: at 10 per second, a step of 0.25 s gives 2.5, so 2 are emitted
  // and 0.5 waits, and the next such step emits 3.
  emitCarry_ += rateOverTime * dt;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= n;
  if (n > 0) Emit(n);
  if (time_ >= duration) {
    if (looping) {
      // The overshoot goes into the next cycle: with duration 1, time 1.05 becomes 0.05. The
      // minimum avoids a remainder by zero.
      time_ = std::fmod(time_, std::max(duration, 1e-3f));
      if (burstCount > 0) Emit(burstCount);
    } else {
      emitting_ = false;
    }
  }
}

Rect ParticleSystem::bounds() const {
  const Vec3 off = simulationSpace == ParticleSimulationSpace::Local ? Origin() : Vec3{};
  if (particles_.empty()) return Rect(Origin().x, Origin().y, 0, 0);
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Particle& p : particles_) {
    Vec3 w = p.pos + off;
    // The larger of start and end size counts whatever the age: size 0.3 with multiplier 2 gives a
    // half size of 0.3.
    float h = p.size * std::max(1.0f, endSizeMultiplier) / 2;
    minX = std::min(minX, w.x - h);
    maxX = std::max(maxX, w.x + h);
    minY = std::min(minY, w.y - h);
    maxY = std::max(maxY, w.y + h);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  const Vec3 off = simulationSpace == ParticleSimulationSpace::Local ? Origin() : Vec3{};
  Texture2D* tex = sprite && sprite->texture ? sprite->texture.get() : DotTexture();
  SpriteUV uv = sprite && sprite->texture ? UVOf(*sprite) : SpriteUV{0, 1, 0, 1};
  const Color mat = material ? material->color : Color::white();
  for (const Particle& p : particles_) {
    float f = p.age / p.life;
    Color c = startColor * colorOverLifetime.Evaluate(f) * mat;
    if (c.a <= 0) continue;
    float half = p.size * (1 + (endSizeMultiplier - 1) * f) / 2;
    float cs = std::cos(p.rotation * kDeg2Rad), sn = std::sin(p.rotation * kDeg2Rad);
    Vec3 center = p.pos + off;
    Vec2 corners[4];
    const Vec2 local[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i) {
      // The corners are turned in world units before projection, so the camera's own turn and
      // scale still apply to them.
      Vec2 r{local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs};
      corners[i] = ctx.ToScreen(center + Vec3(r));
    }
    geom::Quad(*ctx.list, tex, corners, c, uv.u0, uv.u1, uv.v0, uv.v1);
  }
  MarkDrawn();
}

}  // namespace lumo
