#pragma once
// The memory card game "CardGame": ten face-down cards, five pairs of one card
// set, in two rows of five. The cards are shown face up from 2 s to 5 s after
// the scene starts, then the child turns two at a time; a pair plays its word
// and vanishes, two different cards turn back after 2 s and count as a
// mistake. All five pairs found opens the result panel.
//
// The set comes from the preference store ("Imagepath", "MusicUrl",
// "Backcard"), written by the card gallery or the random card-set loader.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
class AudioSource;
class AudioClip;
class RawImage;
class SpriteRenderer;
class Text;
struct Sprite;
}  // namespace lumo

namespace lumo::pictures {

class SceneController;

class memorycard : public Component, public IPointerDownHandler {
 public:
  memorycard();
  Ref<GameObject> cardBack;         // drawn over the face; active means face down
  Ref<SceneController> controller;
  Ref<RawImage> ImageWord;          // also receives the face picture (optional)
  Ref<AudioSource> audioSource;     // plays the pair sound
  std::shared_ptr<AudioClip> myClip;
  int canplay = 0;                  // 1 from two seconds after the card is created

  void Start() override;
  void OnPointerDown(PointerEventData& e) override;

  // The card's pair id and the download of its face picture.
  void SetCard(int id, const std::shared_ptr<Sprite>& image);
  int id() const { return _id; }
  bool faceDown() const;
  bool hidden() const { return hidden_; }

  void startgamee();    // 2 s: face up for the opening show
  void revealcard();    // back hidden, "shuffling-cards-5"
  void unrevealcard();  // back shown, "shuffling-cards-5"
  void Unreveal();      // back shown (a turn that did not match)
  void hidee();         // fully transparent (a found pair)
  void getsoud();       // plays the pair sound
  std::string typeName() const override { return "memorycard"; }

 private:
  Task GetTexture(int imgnbr);
  Task GetAudioClip(int imgnbr);
  int _id = 0;
  bool hidden_ = false;
};

class SceneController : public Component {
 public:
  SceneController();
  Ref<memorycard> orginalCard;                 // the template card, first of the grid
  std::vector<std::shared_ptr<Sprite>> images; // one per pair: five
  Ref<Text> scoreLabel, timeLabel, clicksLabel, Timess, GlobalTimer;
  Ref<GameObject> finalpanel;                  // the result panel
  int Mistakes = 0;
  bool IsWon = false;
  float timer = 0;
  int clicks = 0;

  static constexpr int gridRows = 2;
  static constexpr int gridCols = 5;
  static constexpr float offsetX = 3.0f;
  static constexpr float offsetY = 4.0f;

  bool canReveal() const { return !_secondRevealed; }
  int score() const { return _score; }
  const std::vector<Ref<memorycard>>& cards() const { return cards_; }

  void Start() override;
  void Update() override;
  void CardRevealed(memorycard* card);
  void hideee();
  void showpanel();
  void Restart();
  void revealcard();
  void unrevealcard();
  // A shuffled copy: element i swaps with one drawn from i to the end.
  static std::vector<int> ShuffleArray(std::vector<int> numbers);
  std::string typeName() const override { return "SceneController"; }

 private:
  Task CheckMatch();
  Ref<memorycard> _firstRevealed, _secondRevealed;
  int _score = 0;
  std::vector<Ref<memorycard>> cards_;
};

// Reads "Backcard" when the scene starts and puts that picture on the backs.
class getbackcard : public Component {
 public:
  std::string url;
  std::shared_ptr<Sprite> Image;  // the downloaded back, put on every card's back
  Ref<RawImage> ImageWord;
  void Start() override;
  std::string typeName() const override { return "getbackcard"; }

 private:
  Task Fetch();
};

// The card set's done mark: "SaveCardurl" read when the scene starts.
class setcarddone : public Component {
 public:
  setcarddone();
  std::string PhotoUrl;
  void Start() override;
  void setCardDone();
  std::string typeName() const override { return "setcarddone"; }
};

}  // namespace lumo::pictures
