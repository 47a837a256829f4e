// The picture and word game: a downloaded picture stands on the easel and its
// word is spoken; three letters come up on the grass and the child picks the
// one the word belongs to. A tap on the speaker says the word again.
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Flyer.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/PictureSets.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"
#include "shell/common/Widgets.h"

namespace lumo::letters {

using games::MakePuff;
using games::MakeSprite;

namespace {

using namespace shell::ui;

constexpr const char* kTiles[] = {"ui/letter_tile_orange", "ui/letter_tile_teal", "ui/letter_tile_pink"};

// Each place of the batch has its own colour of tile.
class TileColour : public Component {
 public:
  Ref<AnswerButton> button;
  std::array<Ref<GameObject>, 3> tiles;
  void Start() override {
    const int place = button ? std::clamp(button->LetterPosition, 0, 2) : 0;
    for (int i = 0; i < 3; ++i)
      if (tiles[static_cast<std::size_t>(i)]) tiles[static_cast<std::size_t>(i)]->SetActive(i == place);
  }
  std::string typeName() const override { return "TileColour"; }
};

void BuildLetter(GameObject& root, const AnswerRow& row) {
  // The tile's white face is a little above its middle (centre 90,84 of 180).
  auto* button = MakeLetterObject(row, root, {.looks = {}, .size = {}, .hit = {2.0f, 2.0f}, .letterAt = {0, 0.09f}, .letterHeight = 1.3f,
                                                      .markAt = {0, 0.2f}, .markSize = 1.4f});
  auto* rise = root.AddComponent<Flyer>();
  rise->button = button;
  rise->places = {Vec2{4.6f, 0}, Vec2{0, 0}, Vec2{-4.6f, 0}};  // from the right, as the child reads
  rise->comesFrom = {0, -4.5f};
  rise->leavesTo = {0, -5};
  rise->sound = nullptr;
  auto* colour = root.AddComponent<TileColour>();
  colour->button = button;
  for (int i = 0; i < 3; ++i)
    colour->tiles[static_cast<std::size_t>(i)] =
        MakeSprite("Tile" + std::to_string(i + 1), button->Spider.get(), kTiles[i], {0, 0}, {2.1f, 2.1f}, 5)->gameObject();
  button->Effect = MakePuff(&root, {2.6f, 1.5f});
}

}  // namespace

void BuildPictureWordGame() {
  GameScene s = MakeGameScene("pictureword", {"games/paw_background", Color::Hex(0x8FD8FF)});
  auto* tracker = dynamic_cast<ArabicCharacterPaW*>(s.tracker);
  if (!tracker) return;
  tracker->Texturestring = picture_sets::kPawTexturestring;
  tracker->Urlss = picture_sets::kPawUrlss;
  auto* voice = tracker->gameObject()->AddComponent<AudioSource>();
  voice->playOnAwake = false;
  tracker->audioSource = voice;
  tracker->NullImage = Resources::LoadSpriteTexture("games/paw_waiting", 400, 400);

  // The picture on the easel's board; no letter is given away at the top.
  auto* picture = MakeNode("ImageWord", s.hud, {kCenter, {0, 126}, {470, 470}})->AddComponent<RawImage>();
  picture->texture = tracker->NullImage;
  picture->raycastTarget = false;
  tracker->ImageWord = picture;
  if (Transform* tile = s.hud->Find("LetterTile")) tile->gameObject()->SetActive(false);
  if (s.letter) s.letter->gameObject()->SetActive(false);
  Ref<ArabicCharacterPaW> word(tracker);
  MakeButton("Listen", s.hud, "ui/button_sound_on", {kCenter, {345, 330}, {120, 120}}, [word] {
    if (word) word->PlaySound();
  });

  GameObject* letters = MakeBatchHolder(s, Template("Letter", [b = &s.game->buttons[0]](GameObject& root) { BuildLetter(root, *b); }));
  letters->transform()->localPosition = {0, -3.25f, 0};
}

LUMO_GAME_SCENE("PaWGame", BuildPictureWordGame);

}  // namespace lumo::letters
