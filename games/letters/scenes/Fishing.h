#pragma once
// The fishing game's actors: fish carrying letters swim from right to left;
// a tapped fish is caught by the fisherman's hook, pulled in and dropped into
// the bucket, where a fish picture shows. The fisherman looks towards the
// child's finger. The game's own sound board plays its effects at a random
// pitch.
//
// The answer of a tapped fish is its button's (BtnClickFish, with the family):
// the catch only shows it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "games/common/core/Label.h"

namespace lumo {
class AudioClip;
class AudioSource;
class LineRenderer;
class ParticleSystem;
}  // namespace lumo

namespace lumo::letters {

class BoolPoses;
class LetterTracker;

// The game's sound board: effects on `main` at a random pitch in [0.8, 1.3],
// the narrator's voice on `narrator` at pitch 1.
class AudioManager2 : public Component {
 public:
  static inline Ref<AudioManager2> instance;
  Ref<AudioSource> main, narrator;
  std::vector<std::shared_ptr<AudioClip>> bubbles, positiveFeedbacks;
  std::shared_ptr<AudioClip> fishInsideBasket, fishIsEatingTheBait, fishIsPulledOut, fishOutFromTheSea, trueAnswer,
      wrongAnswer, letsBegin, negativeFeedback;

  void PlayBubbles();
  void PlayFishInsideBasket();
  void PlayFishIsEatingTheBait();
  void PlayFishIsPulledOut();
  void PlayFishOutFromTheSea();
  void PlayTrueAnswer();
  void PlayPositiveFeedback();
  void PlayNegativeFeedback();
  void PlayletsBegin();
  void PlayWrongAnswer();
  // The letter's own clip (the letters are kept under their own names).
  void PlayCharacterName(const std::string& name);

  void Start() override;
  std::string typeName() const override { return "AudioManager2"; }

 private:
  void Effect(const std::shared_ptr<AudioClip>& clip);
  void Voice(const std::shared_ptr<AudioClip>& clip);
};

// A swimming fish; its letter and answer are its BtnClickFish's.
class Fish : public Component {
 public:
  float speed = 1.5f;  // units per second, to the left
  games::Label characterText;
  Ref<LetterTracker> currentCharacter;
  // The depths the fish swim at, picked by the look the spawner handed over
  // (scene setting; empty: the depth it was made at).
  std::vector<float> depths;
  Ref<ParticleSystem> trail;  // the bubbles behind it

  void Stop();     // caught: no more swimming, no more bubbles
  void Destroy();  // gone 0.8 s later
  LetterTracker* GetCharacter() const { return currentCharacter.get(); }
  bool swimming() const { return swimming_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  std::string typeName() const override { return "Fish"; }

 private:
  bool swimming_ = true;
  bool seen_ = false;
};

// The fisherman, his rod and his hook: one catch at a time.
class FishermanManager : public Component {
 public:
  Ref<AudioManager2> Adio;
  Ref<GameObject> rodStart, rodEnd;  // the rod's tip and the hook
  float rodEndSpeed = 2;             // units per second
  Ref<LineRenderer> lr;              // the line from the rod's tip to the hook
  Ref<BoolPoses> animator;           // "left" / "right": where he looks
  bool _catchingFish = false;

  // False while a catch runs; otherwise the hook goes out for this fish.
  bool CatchThisFish(Fish* fish);
  // Finds the sound board and the fisherman's animator, hangs the hook at the
  // rod's tip, clears the catch. Runs when the scene starts.
  void awake();

  void Awake() override;
  void Update() override;
  std::string typeName() const override { return "FishermanManager"; }

 private:
  Task Catch(Ref<Fish> fish);
  Vec3 hook() const;
  void SetHook(Vec3 p);
};

// The bucket the catch goes into; its children are the fish pictures.
class BucketManager : public Component {
 public:
  float fishStoringSpeed = 12;
  float explosionForce = 12;
  void StoreThisFish(Fish* fish);
  // Throws the fish back out (nothing calls it in the game).
  void RejectThisFish(Fish* fish);
  // Hides every picture.
  void ClearBucket();
  int shownPictures() const;
  std::string typeName() const override { return "BucketManager"; }

 private:
  Task Store(Ref<Fish> fish);
};

// Hands a caught fish to the scene's bucket.
class Game1Manager : public Component {
 public:
  void CheckThisFish(Fish* fish);
  std::string typeName() const override { return "Game1Manager"; }
};

}  // namespace lumo::letters
