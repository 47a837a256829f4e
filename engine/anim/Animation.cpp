/*
 * Plays one clip at a time: Play finds it by name, binds the curves if needed and writes the first
 * frame, then each Step advances the time, writes the sampled values and fires the events passed
 * since the last one. Play and Stop raise generation_, which lets Step notice that a write or an
 * event changed playback and leave the new state alone.
 */
#include "engine/anim/Animation.h"


#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace lumo {

void Animation::AddClip(ClipPtr c) {
  if (!c) return;
  for (auto& old : clips)
    if (old && old->name == c->name) {
      // If the replaced clip is playing it goes on, since keep_ still holds it.
      old = std::move(c);
      return;
    }
  clips.push_back(std::move(c));
}

AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c.get();
  if (clip && clip->name == name) return clip.get();
  return nullptr;
}

void Animation::OnEnable() {
  anim_detail::Add(this);
  if (playAutomatically && clip && !playing_) Play();
}

void Animation::OnDisable() {
  anim_detail::Remove(this);
  Stop();
}

void Animation::OnDestroy() { anim_detail::Remove(this); }

void Animation::EnsureBound(const AnimationClip* c) {
  if (bindings_.HasClip(c)) return;
  // Binds all known clips together, so switching between them later needs no new binding.
  std::vector<const AnimationClip*> all;
  if (clip) all.push_back(clip.get());
  for (const auto& x : clips)
    if (x) all.push_back(x.get());
  all.push_back(c);
  bindings_.Bind(gameObject(), all, gameObject()->name);
}

bool Animation::Play() {
  if (!clip) {
    Log::Warning("Animation on '" + gameObject()->name + "' has no default clip to play.");
    return false;
  }
  return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
  ClipPtr found;
  for (const auto& c : clips)
    if (c && c->name == name) found = c;
  if (!found && clip && clip->name == name) found = clip;
  if (!found) {
    Log::Warning("Animation on '" + gameObject()->name + "': no clip named '" + std::string(name) + "' to play.");
    return false;
  }
  EnsureBound(found.get());
  keep_ = found;
  playing_ = found.get();
  time_ = eventsFrom_ = 0;
  eventsIncludeStart_ = true;
  ++generation_;
  Apply();  // the first frame shows at once, not one frame late
  return true;
}

void Animation::Stop() {
  playing_ = nullptr;
  keep_.reset();
  ++generation_;
}

void Animation::Apply() {
  const int n = bindings_.count();
  values_.assign(n, 0);
  has_.assign(n, 0);
  bindings_.Sample(*playing_, ClipLocalTime(*playing_, time_), values_, has_);
  for (int i = 0; i < n; ++i)
    if (has_[i]) bindings_.Write(i, values_[i]);
}

void Animation::Step(float deltaTime) {
  if (!playing_) return;
  const AnimationClip* c = playing_;
  // An event may call Stop or Play, which lets go of keep_; this copy keeps c valid until the end
  // of the step.
  ClipPtr hold = keep_;
  time_ += static_cast<double>(deltaTime) * speed;
  const double len = c->length();
  const bool ended = !c->loop && time_ >= len;
  // With a length of 1, a step from 0.95 to 1.05 is cut to 1, so the last frame is the exact end
  // pose.
  if (ended) time_ = len;
  const int generation = generation_;
  Apply();
  if (generation != generation_ || !isActiveAndEnabled()) return;

  Ref<Animation> self(this);
  Ref<GameObject> go(gameObject());
  const double from = eventsFrom_;
  const bool includeStart = eventsIncludeStart_;
  // Stored before the events fire: a receiver that calls Play resets these fields, and a later
  // store would overwrite its fresh start.
  eventsFrom_ = time_;
  eventsIncludeStart_ = false;
  bool intact = true;
  FireClipEvents(*c, from, time_, includeStart, [&](const AnimationEvent& e) {
    if (!go->SendMessage(e.functionName) && warned_.insert(e.functionName).second)
      Log::Warning("Animation event '" + e.functionName + "' of clip '" + c->name + "' has no receiver on '" +
                   go->name + "'.");
    intact = self && go && generation == generation_ && isActiveAndEnabled();
    return intact;
  });
  if (intact && ended) Stop();
}

}  // namespace lumo
