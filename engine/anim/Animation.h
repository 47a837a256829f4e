#pragma once
// The simple clip player: a list of clips by name, one playing at a time.
//
//   auto* a = panel->AddComponent<Animation>();
//   a->AddClip(intro);          // playable as Play("StartAnimation")
//   a->Play("StartAnimation");
//
// It writes only what the playing clip animates. A clip that does not loop
// stops at its end and leaves its last frame in place. Events call named
// operations on the object, like an Animator's. Disabling the component or
// deactivating its object stops playback.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBindings.h"
#include "engine/core/Object.h"

namespace lumo {

class Animation : public Component {
 public:
  ClipPtr clip;                // the default clip, played by Play() and automatically
  std::vector<ClipPtr> clips;  // every clip playable by name
  bool playAutomatically = true;
  bool useUnscaledTime = false;
  float speed = 1;

  void AddClip(ClipPtr c);
  AnimationClip* GetClip(std::string_view name) const;

  // Plays the named clip from its start (also when it was already playing).
  // Returns false, with a log line, when there is no such clip.
  bool Play(std::string_view name);
  bool Play();  // the default clip
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view name) const { return playing_ && playing_->name == name; }
  // Seconds into the playing clip.
  float time() const { return static_cast<float>(time_); }

  void Step(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void EnsureBound(const AnimationClip* c);
  void Apply();
  const AnimationClip* playing_ = nullptr;
  ClipPtr keep_;  // holds the playing clip
  double time_ = 0, eventsFrom_ = 0;
  bool eventsIncludeStart_ = true;
  int generation_ = 0;
  ClipBindings bindings_;
  std::vector<float> values_;
  std::vector<char> has_;
  std::set<std::string> warned_;  // events without a receiver, logged once
};

}  // namespace lumo
