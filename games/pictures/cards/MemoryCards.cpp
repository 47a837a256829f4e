/*
 * Runs a memory game on a grid of cards. The controller deals shuffled pair ids to a template card
 * and its copies; each card then downloads its own face and times its own opening show. A tap goes
 * from the card to the controller, which holds at most two turned cards, compares their ids and
 * has them turn back or vanish. The second of those references is also the lock: while it is set,
 * no card accepts a tap. Two small components put a downloaded picture on the backs and mark the
 * set as done.
 */
#include "games/pictures/cards/MemoryCards.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/media/Downloads.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "games/pictures/common/PictureCommon.h"
#include "games/pictures/common/PicturesComing.h"

namespace lumo::pictures {

namespace {
constexpr const char* kShuffle = "shuffling-cards-5";
constexpr const char* kFlip = "Card-flip-sound-effect";
constexpr const char* kWrong = "Wrong answer";

void SetAlpha(GameObject* go, float alpha) {
  for (SpriteRenderer* r : go->GetComponentsInChildren<SpriteRenderer>(true)) r->color = Color(1, 1, 1, alpha);
}
}  // namespace

// --- a card ---------------------------------------------------------------------

memorycard::memorycard() {
  // The names passed to Invoke are spelled as they are here, so a renamed entry needs the same
  // change in Start and startgamee.
  Expose("startgamee", [this] { startgamee(); });
  Expose("revealcard", [this] { revealcard(); });
  Expose("unrevealcard", [this] { unrevealcard(); });
  Expose("Unreveal", [this] { Unreveal(); });
  Expose("hidee", [this] { hidee(); });
  Expose("getsoud", [this] { getsoud(); });
}

void memorycard::Start() {
  // The opening show, timed from the card's creation: face up at 2 s, down at 5 s.
  Invoke("startgamee", 2.0f);
}

bool memorycard::faceDown() const { return cardBack && cardBack->activeSelf(); }

// Only a face-down card can be turned, so one card can never be both halves of a pair, and a found
// card, whose back stays off, no longer reacts.
void memorycard::OnPointerDown(PointerEventData&) {
  if (!faceDown() || !controller || !controller->canReveal() || canplay != 1) return;
  cardBack->SetActive(false);
  controller->CardRevealed(this);
}

// Ids count from 0 and files from 1: both cards with id 0 load "1.png". The id alone decides a
// match.
void memorycard::SetCard(int id, const std::shared_ptr<Sprite>&) {
  _id = id;
  Log::Info(std::to_string(id));
  StartCoroutine(GetTexture(id + 1));
}

Task memorycard::GetTexture(int imgnbr) {
  const std::string file = std::to_string(imgnbr) + ".png";
  Log::Info(file);
  // Until the face comes the card keeps its scene picture; it is tried again
  // while the game is open.
  return FetchPictureUntilItComes(
      PlayerPrefs::GetString(keys::Imagepath) + file,
      [this](std::shared_ptr<Texture2D> texture) {
        if (ImageWord) ImageWord->texture = texture;
        if (auto* r = GetComponent<SpriteRenderer>()) r->sprite = WholeSprite(texture, {0.5f, 0.5f}, 100);
      },
      [file](const std::string& error) { Log::Error(error + " " + file); });
}

// Taps are allowed from here on, but the back is off during the show, so OnPointerDown still
// refuses them until unrevealcard puts it on again.
void memorycard::startgamee() {
  canplay = 1;
  revealcard();
  Invoke("unrevealcard", 3.0f);
}

void memorycard::revealcard() {
  if (cardBack) cardBack->SetActive(false);
  Play(kShuffle);
}

void memorycard::unrevealcard() {
  if (cardBack && !hidden_) cardBack->SetActive(true);
  Play(kShuffle);
}

// Needs no check of hidden_, unlike unrevealcard: CheckMatch calls it only for two cards that did
// not match, and those have not been hidden.
void memorycard::Unreveal() {
  if (cardBack) cardBack->SetActive(true);
}

// The card stays active in its place in the grid; hidden_ keeps a later unrevealcard from putting
// its back on again.
void memorycard::hidee() {
  hidden_ = true;
  SetAlpha(gameObject(), 0);
}

void memorycard::getsoud() { StartCoroutine(GetAudioClip(_id + 1)); }

// The sound has the same number as the face, so id 3 plays "4.mp3". It starts only once the whole
// download is done, and myClip is left alone if that fails.
Task memorycard::GetAudioClip(int imgnbr) {
  auto req = WebRequestMultimedia::GetAudioClip(PlayerPrefs::GetString(keys::MusicUrl) + std::to_string(imgnbr) + ".mp3",
                                                AudioType::MPEG);
  req->Send();
  co_await WaitDone(req);
  auto clip = DownloadHandlerAudioClip::GetContent(*req);
  if (!clip) {
    Log::Error(req->error());
    co_return;  // a found pair stays silent
  }
  myClip = clip;
  if (audioSource) {
    audioSource->clip = clip;
    audioSource->Play();
  }
  Log::Info("Audio is playing.");
}

// --- the controller ----------------------------------------------------------------

SceneController::SceneController() {
  Expose("hideee", [this] { hideee(); });
  Expose("showpanel", [this] { showpanel(); });
  Expose("Restart", [this] { Restart(); });
  Expose("revealcard", [this] { revealcard(); });
  Expose("unrevealcard", [this] { unrevealcard(); });
}

std::vector<int> SceneController::ShuffleArray(std::vector<int> numbers) {
  const int n = static_cast<int>(numbers.size());
  for (int i = 0; i < n; ++i) {
    // The upper end is exclusive, so j stays a valid index. With ten ids, the last step (i = 9)
    // can only draw 9 and swaps the element with itself.
    const int j = Random::Range(i, n);
    std::swap(numbers[i], numbers[j]);
  }
  return numbers;
}

void SceneController::Start() {
  if (!orginalCard) {
    Log::Error("SceneController: no template card");
    return;
  }
  const std::vector<int> ids = ShuffleArray({0, 0, 1, 1, 2, 2, 3, 3, 4, 4});
  const Vec3 start = orginalCard->transform()->position();
  int dealt = 0;
  for (int c = 0; c < gridCols; ++c) {
    for (int r = 0; r < gridRows; ++r) {
      memorycard* card = orginalCard.get();
      // The template itself is the first card, so nine copies fill the other places. It is dealt
      // with a zero offset and stays at the start position.
      if (c != 0 || r != 0) {
        GameObject* copy = Instantiate(orginalCard->gameObject(), orginalCard->transform()->parent());
        card = copy ? copy->GetComponent<memorycard>() : nullptr;
        if (!card) continue;
      }
      card->controller = this;
      card->gameObject()->name = "Card" + std::to_string(++dealt);
      // Ids are read row by row although the loops run column by column: column 2, row 1 takes
      // ids[7], is named "Card6" and stands 6 right and 4 up from the template.
      card->SetCard(ids[static_cast<std::size_t>(r * gridCols + c)], images.empty() ? nullptr : images[0]);
      card->transform()->SetPosition(start + Vec3{offsetX * c, offsetY * r, 0});
      cards_.push_back(card);
    }
  }
}

void SceneController::Update() {
  // After a win the timer and its labels keep their last values. Whole seconds are cut off, not
  // rounded: 12.7 shows as 12.
  if (IsWon) return;
  timer += Time::deltaTime;
  const int whole = static_cast<int>(timer);
  if (GlobalTimer) GlobalTimer->text = content::TimerText(Time::timeSinceLevelLoad());
  if (timeLabel) timeLabel->text = "Time: " + std::to_string(whole) + "s";
  if (Timess) Timess->text = std::to_string(whole);
}

void SceneController::CardRevealed(memorycard* card) {
  Play(kFlip);
  if (!_firstRevealed) {
    _firstRevealed = card;
    return;
  }
  // From here canReveal is false, until CheckMatch or hideee clears both references.
  _secondRevealed = card;
  StartCoroutine(CheckMatch());
}

Task SceneController::CheckMatch() {
  // Counts turns of two cards, not single taps: four taps make 2.
  ++clicks;
  if (clicksLabel) clicksLabel->text = "Clicks: " + std::to_string(clicks);
  if (!_firstRevealed || !_secondRevealed) co_return;
  if (_firstRevealed->id() != _secondRevealed->id()) {
    Play(kWrong);
    // Both references stay set during the wait, so a third card cannot be turned before these two
    // are face down again.
    co_await WaitForSeconds(2.0f);
    if (_firstRevealed) _firstRevealed->Unreveal();
    if (_secondRevealed) _secondRevealed->Unreveal();
    _firstRevealed.reset();
    _secondRevealed.reset();
    ++Mistakes;
    co_return;
  }
  // Only the first card plays the sound, so the pair's word is heard once.
  _firstRevealed->getsoud();
  ++_score;
  if (scoreLabel) scoreLabel->text = "Score: " + std::to_string(_score);
  Invoke("hideee", 1.0f);
  // The images list sets how many pairs win the game, so its size must equal the number of pairs
  // dealt in Start: five.
  if (_score == static_cast<int>(images.size())) {
    Log::Info("s");
    IsWon = true;
    // Same delay as hideee, so the last pair vanishes about when the panel opens.
    Invoke("showpanel", 1.0f);
  }
}

void SceneController::hideee() {
  if (_firstRevealed) _firstRevealed->hidee();
  if (_secondRevealed) _secondRevealed->hidee();
  // Cleared only after both cards are hidden, since the references are the way to reach them;
  // clearing the second lets the child turn cards again.
  _firstRevealed.reset();
  _secondRevealed.reset();
}

void SceneController::showpanel() {
  if (finalpanel) finalpanel->SetActive(true);
}

void SceneController::Restart() { SceneManager::LoadScene("SampleScene"); }

// Only the shuffling sound, played now and again 2 s later; the cards do their own turning.
void SceneController::revealcard() {
  Play(kShuffle);
  Invoke("unrevealcard", 2.0f);
}

void SceneController::unrevealcard() { Play(kShuffle); }

// --- back picture and done mark -----------------------------------------------------

void getbackcard::Start() {
  url = PlayerPrefs::GetString(keys::Backcard);
  // With no address stored nothing is downloaded, and the backs keep the scene's picture.
  if (!url.empty()) StartCoroutine(Fetch());
}

Task getbackcard::Fetch() {
  auto req = WebRequestTexture::GetTexture(url);
  req->Send();
  co_await WaitDone(req);
  auto texture = DownloadHandlerTexture::GetContent(*req);
  if (!texture) {
    // The back drawn in the scene stays.
    Log::Warning("getbackcard: the card back " + url + " did not arrive: " + req->error());
    co_return;
  }
  Image = WholeSprite(texture, {0.5f, 0.5f}, 100);
  if (ImageWord) ImageWord->texture = texture;
  // All the backs share the one sprite; a card without a back object is passed over.
  for (memorycard* card : FindObjectsOfType<memorycard>(true)) {
    if (!card->cardBack) continue;
    if (auto* r = card->cardBack->GetComponent<SpriteRenderer>()) r->sprite = Image;
  }
}

setcarddone::setcarddone() { Expose("setCardDone", [this] { setCardDone(); }); }

// Read once, so a later change of the preference does not alter which set setCardDone marks.
void setcarddone::Start() { PhotoUrl = PlayerPrefs::GetString(keys::SaveCardurl); }

void setcarddone::setCardDone() { MarkDone(PhotoUrl, "setcarddone"); }

}  // namespace lumo::pictures
