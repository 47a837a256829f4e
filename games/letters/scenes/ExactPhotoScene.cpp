// The exact photo game: the letter to look for is written at the top; three
// photo cards come down onto the table, each with a downloaded picture and a
// letter; the child picks the card with the letter, and hears its word.
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Flyer.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/PictureGames.h"
#include "games/letters/scenes/PictureSets.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::MakeShine;
using games::MakeSprite;
using games::MakeWorldNode;

namespace {

// The card's window and band, from its middle (the sprite is 3.2 x 4.2 units).
constexpr Vec2 kWindow{0, 0.52f};
constexpr Vec2 kBand{0, -1.33f};

void BuildCard(GameObject& root, Ref<AudioSource> voice, const AnswerRow& row) {
  auto* card = MakeLetterObject<BtnClickExact>(row, root, {.looks = {}, .size = {}, .hit = {3.1f, 4.1f}, .letterAt = kBand, .letterHeight = 1.0f,
                                                      .markAt = {1.35f, 1.9f}, .markSize = 1.1f});
  card->Texturestring = picture_sets::kExactTexturestring;
  card->Urlss = picture_sets::kExactUrlss;
  // The word plays on the game's own voice: the card goes before it ends.
  card->audioSource = voice;
  // The picked card stays whole on the table while its word is said.
  GameObject* body = card->Spider.get();
  card->Spider = nullptr;
  auto* deal = root.AddComponent<Flyer>();
  deal->button = card;
  deal->places = {Vec2{5.1f, 0}, Vec2{0, 0}, Vec2{-5.1f, 0}};  // from the right, as the child reads
  deal->comesFrom = {0, 7.5f};
  deal->leavesTo = {0, -9};
  deal->sound = nullptr;

  MakeSprite("Frame", body, "games/exact_card", {0, 0}, {3.2f, 4.2f}, 5);
  auto* picture = MakeWorldNode("Picture", body, kWindow)->AddComponent<SpriteRenderer>();
  picture->sortingOrder = 6;
  picture->gameObject()->SetActive(false);  // until it has come
  card->ImageWord = picture;
  card->pictureSize = 2.5f;
  GameObject* plain = MakeSprite("Plain", body, "games/exact_card_plain", kWindow, {2.6f, 2.62f}, 6)->gameObject();
  plain->SetActive(false);
  card->plainFace = plain;
  card->Effect = MakeShine(&root, 3.8f);
}

}  // namespace

void BuildExactPhotoGame() {
  GameScene s = MakeGameScene("exactphoto", {"games/exactphoto_background", Color::Hex(0xFFF0E0)});
  auto* tracker = dynamic_cast<ArabicCharacterExact*>(s.tracker);
  if (!tracker) return;
  tracker->Texturestring = picture_sets::kExactTexturestring;
  tracker->Urlss = picture_sets::kExactUrlss;
  // The letter at the top is the one to look for in this round.
  tracker->letter1 = s.letter;
  auto* voice = tracker->gameObject()->AddComponent<AudioSource>();
  voice->playOnAwake = false;
  tracker->audioSource = voice;

  Ref<AudioSource> word(voice);
  GameObject* cards = MakeBatchHolder(s, Template("Card", [word, b = &s.game->buttons[0]](GameObject& root) { BuildCard(root, word, *b); }));
  cards->transform()->localPosition = {0, -0.45f, 0};
  cards->AddComponent<DisableButtons>();
  tracker->spawnParent = cards;
}

LUMO_GAME_SCENE("exactphotoscene", BuildExactPhotoGame);

}  // namespace lumo::letters
