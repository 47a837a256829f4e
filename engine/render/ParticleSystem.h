#pragma once
// Simple particle bursts: particles leave the object's position within a
// circle, fly off in a spread of directions, fall with gravity and fade
// through a colour over their life. Runs in scaled time (pauses with the game).
#include <vector>

#include "engine/render/Renderer.h"

namespace lumo {

enum class ParticleSimulationSpace { Local, World };

struct MinMax {
  float min = 1, max = 1;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}  // NOLINT
  MinMax(float a, float b) : min(a), max(b) {}
  float Sample() const;
};

class ParticleSystem : public Renderer {
 public:
  // --- main ---
  float duration = 1;        // seconds of emission per cycle
  bool looping = false;
  bool playOnAwake = true;
  MinMax startLifetime{1};   // seconds
  MinMax startSpeed{3};      // world units per second
  MinMax startSize{0.3f};    // world units
  MinMax startRotation{0};   // degrees
  Color startColor = Color::white();
  float gravityModifier = 0; // times 9.81 units/s² downwards
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  // --- emission ---
  float rateOverTime = 10;  // particles per second while emitting
  int burstCount = 0;       // particles emitted at once when a cycle starts
  // --- shape ---
  float shapeRadius = 0;          // particles start within this circle
  float directionAngle = 90;      // degrees, 90 = up
  float spreadAngle = 360;        // degrees around the direction (360: every way)
  // --- over lifetime ---
  Gradient colorOverLifetime;  // multiplies startColor
  float endSizeMultiplier = 1; // size at the end of life, relative to the start
  // --- look ---
  std::shared_ptr<Sprite> sprite;  // null: a soft round dot

  void Play();
  void Stop(bool clear = false);
  void Pause() { paused_ = true; }
  void Clear() { particles_.clear(); }
  void Emit(int count);
  void Simulate(float dt);  // advances by dt seconds (the engine calls it from Update)

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isPaused() const { return paused_; }
  bool IsAlive() const { return !particles_.empty() || isEmitting(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }

  void Start() override;
  void Update() override;
  Rect bounds() const override;
  void Draw(DrawContext& ctx) override;
  Color GetColor() const override { return startColor; }
  void SetColor(Color c) override { startColor = c; }
  std::string typeName() const override { return "ParticleSystem"; }

 private:
  struct Particle {
    Vec3 pos, vel;
    float age, life, size, rotation;
  };
  Vec3 Origin() const;
  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false, paused_ = false;
  float time_ = 0, emitCarry_ = 0;
};

}  // namespace lumo
