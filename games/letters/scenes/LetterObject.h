#pragma once
// The parts a letter object of a stream game is made of, built once for the
// scenes that use them: the tap (a button and its collider), the voice that
// says the letter, the looks, the right and wrong markers and the burst.
//
//   auto* button = MakeTappable<BtnClickSpider>(root, {2.4f, 2.6f});
//   MakeLooks(*button, body, kSpiderLooks, {2.6f, 2.8f}, 5);
//   MakeMarkers(*button, &root, {1.0f, 1.2f});
//   button->Effect = MakeBurst(&root, {0, 0}, 2.6f);
#include <span>
#include <string>

#include "engine/core/Object.h"

namespace lumo {
class AudioSource;
}

namespace lumo::letters {

class AnswerButton;

// A button, a box collider of `hit` units (centred at `offset`) and a silent
// audio source for the letter's sound, on `root`; returns the audio source.
// The answer button comes after them: it binds itself to the button.
AudioSource* AddTapParts(GameObject& root, Vec2 hit, Vec2 offset);

template <class Member>
Member* MakeTappable(GameObject& root, Vec2 hit, Vec2 offset = {0, 0}) {
  AudioSource* voice = AddTapParts(root, hit, offset);
  auto* button = root.AddComponent<Member>();
  button->audioSource = voice;
  return button;
}

// The looks Sp1, Sp2, ... (inactive; the button shows one) under `parent`.
void MakeLooks(AnswerButton& button, GameObject* parent, std::span<const char* const> sprites, Vec2 size, int order);
// The happy star and the sad mark, hidden, at `at`.
void MakeMarkers(AnswerButton& button, GameObject* parent, Vec2 at, float size = 1.0f, int order = 30);
// A burst of a star and confetti, hidden, `size` units across.
GameObject* MakeBurst(GameObject* parent, Vec2 at, float size, int order = 28);

// Where a new object of a stream should come in: the lane (of `count`, from
// `first` in steps of `step`) farthest from its siblings, so that two letters
// on the screen never cover each other.
float FreestLane(const Transform& self, float first, float step, int count);

}  // namespace lumo::letters
