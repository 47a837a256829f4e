/*
 * Fetches the pictures and word sounds of a round and puts them into the scene when they arrive.
 * The trackers choose a file name by PlayerRsp, a card by its own ImageNbre, and the stored path
 * prefix is put in front of it. Each download runs as a coroutine that can outlast the object that
 * asked for it, so results go through a Ref that is tested first. NextRound clears the old round
 * at once and brings the new one after a pause, while a card whose picture fails falls back to a
 * plain face.
 */
#include "games/letters/scenes/PictureGames.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/Downloads.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/spawner/Spawner.h"

namespace lumo::letters {

using games::Label;

namespace {

constexpr float kNextRound = 2;  // seconds between an answer and the next picture, word or letter

// The name at `index` of a list, or nothing (logged) when the list is too short.
const std::string* Entry(const std::vector<std::string>& list, int index, const char* what) {
  // The index counts from zero and a negative one is refused too. The pointer goes into the
  // caller's list, so it holds only while that list is unchanged.
  if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
  // The log counts from one: index 12 in a list of 12 gives "No picture 13: the list has 12."
  Log::Warning(std::string("No ") + what + " " + std::to_string(index + 1) + ": the list has " +
               std::to_string(list.size()) + ".");
  return nullptr;
}

// A picture into a callback; a failed download is logged and calls it with null.
template <class Show>
Task FetchPicture(std::string url, Show show) {
  auto req = WebRequestTexture::GetTexture(url);
  req->Send();
  co_await WaitDone(req);
  std::shared_ptr<Texture2D> texture;
  if (req->result() == WebResult::Success) texture = DownloadHandlerTexture::GetContent(*req);
  if (!texture) Log::Error("The picture " + url + " did not come: " + req->error());
  // Runs after success and failure alike, so the caller can replace what it showed while waiting.
  show(texture);
}

// A failed download leaves the tracker's present clip untouched.
Task FetchWord(Ref<PictureTracker> tracker, std::string url) {
  auto req = WebRequestMultimedia::GetAudioClip(url);
  req->Send();
  co_await WaitDone(req);
  std::shared_ptr<AudioClip> clip;
  if (req->result() == WebResult::Success) clip = DownloadHandlerAudioClip::GetContent(*req);
  if (!clip) {
    Log::Error("The word " + url + " did not come: " + req->error());
    co_return;
  }
  // The tracker may have been destroyed during the wait above.
  if (!tracker) co_return;
  // The clip is kept even when there is no audio source to play it.
  tracker->myClip = clip;
  if (AudioSource* source = tracker->audioSource.get()) {
    source->clip = clip;
    source->Play();
    Log::Info("Audio is playing.");
  }
}

}  // namespace

// --- the trackers --------------------------------------------------------------------------

void PictureTracker::GetTexturee() {
  const std::string* name = Entry(Textureurls, PlayerRsp, "picture");
  if (!name) return;
  // The callback holds a Ref, not the bare this, because the scene may close before the picture
  // comes.
  Ref<PictureTracker> self(this);
  StartCoroutine(FetchPicture(PlayerPrefs::GetString(keys::Imagepath, "") + *name,
                              [self](const std::shared_ptr<Texture2D>& texture) {
                                if (!self || !self->ImageWord) return;
                                // Without its picture the round shows the waiting face.
                                self->ImageWord->texture = texture ? texture : self->NullImage;
                                // Only real downloads are kept, so images can hold fewer entries
                                // than rounds played.
                                if (texture) self->images.push_back(texture);
                              }));
}

// Serves both the start of a round and the speaker button; each call downloads the word again
// before playing it.
void PictureTracker::PlaySound() {
  const std::string* name = Entry(urls, PlayerRsp, "word");
  if (!name) return;
  StartCoroutine(FetchWord(this, PlayerPrefs::GetString(keys::MusicPathpath, "") + *name));
}

void ArabicCharacterPaW::Start() {
  PictureTracker::Start();
  PlaySound();
  Log::Info("Starting to download the audio...");
  // The first picture is requested one second after its word; later rounds request both together.
  Invoke("GetTexturee", 1, [this] { GetTexturee(); });
}

// PlayerRsp already points at the coming round here. The waiting face replaces the old picture at
// once, so the old one is not seen during the pause.
void ArabicCharacterPaW::NextRound() {
  if (ImageWord) ImageWord->texture = NullImage;
  if (PlayerRsp >= GameLength()) return;  // that was the last word
  Invoke("NextWord", kNextRound, [this] {
    // PlayerRsp can grow during the two seconds, so the end is tested again before the lists are
    // read.
    if (PlayerRsp >= GameLength()) return;  // the last answer came meanwhile
    PlaySound();
    GetTexturee();
  });
}

void ArabicCharacterExact::Start() {
  PictureTracker::Start();
  Log::Info("Starting to download the audio...");
  Gettext();
}

// With too short a list the label keeps its present text and Entry logs the gap.
void ArabicCharacterExact::Gettext() {
  if (const std::string* target = Entry(trueAnswer, PlayerRsp, "target letter")) letter1.SetText(*target);
}

void ArabicCharacterExact::NextRound() {
  // Emptied before the end test, so the last target letter disappears as well.
  letter1.SetText("");
  if (PlayerRsp >= GameLength()) return;
  Invoke("Gettext", kNextRound, [this] {
    if (PlayerRsp < GameLength()) Gettext();  // unless the last answer came meanwhile
  });
}

// --- the exact photo's card --------------------------------------------------------------

void DisableButtons::LockAll() {
  for (Button* b : gameObject()->GetComponentsInChildren<Button>(true)) {
    Log::Info("Clicked Button: " + b->name());
    b->interactable = false;
  }
}

void BtnClickExact::Awake() {
  AnswerButton::Awake();
  // A DisableButtons set by the scene is kept; the search is only for a card without one.
  if (!Btns) Btns = FindObjectOfType<DisableButtons>();
  // Both lists are split in Awake because Start asks for the picture straight away.
  urls = content::SplitLetters(Urlss);
  Textureurls = content::SplitLetters(Texturestring);
}

void BtnClickExact::Start() {
  AnswerButton::Start();
  GetPicture();
}

void BtnClickExact::GetPicture() {
  const std::string* name = Entry(Textureurls, ImageNbre, "picture");
  if (!name) {
    ShowPlain();
    return;
  }
  const std::string url = PlayerPrefs::GetString(keys::Imagepath, "") + *name;
  Log::Info(url);
  Ref<BtnClickExact> self(this);
  StartCoroutine(FetchPicture(url, [self](const std::shared_ptr<Texture2D>& texture) {
    if (!self) return;
    auto* picture = dynamic_cast<SpriteRenderer*>(self->ImageWord.get());
    // A missing texture, a renderer that is not a SpriteRenderer or a zero width all end in the
    // plain face. Otherwise width divided by pictureSize gives the sprite's pixels per unit: 512
    // pixels on a size of 2 give 256, so the picture is 2 units wide.
    if (!texture || !picture || texture->width() <= 0) {
      self->ShowPlain();
      return;
    }
    // The picture fills the card's window whatever its own size.
    picture->sprite = Sprite::Whole(texture, {0.5f, 0.5f}, static_cast<float>(texture->width()) / self->pictureSize);
    picture->gameObject()->SetActive(true);
  }));
}

void BtnClickExact::ShowPlain() {
  // No picture: a plain face, the letter large on it.
  if (ImageWord) ImageWord->gameObject()->SetActive(false);
  if (plainFace) plainFace->SetActive(true);
  // The labels move to the height of the plain face, or to 0 when the card has none.
  for (const Label& l : letters)
    if (GameObject* go = l.gameObject()) {
      go->transform()->localPosition.y = plainFace ? plainFace->transform()->localPosition.y : 0;
      go->transform()->localScale = {1.8f, 1.8f, 1};
    }
}

// The argument is ignored: a right and a wrong tap lock the cards alike.
void BtnClickExact::TapReaction(bool) {
  if (auto* lock = dynamic_cast<DisableButtons*>(Btns.get())) lock->LockAll();
}

// The sound follows Playerresponse while the picture follows ImageNbre. With the exact photo's
// lists, a card with ImageNbre 4 and Playerresponse 1 shows 5.png and speaks 2.mp3. An empty
// string means there is no word.
std::string BtnClickExact::SoundUrl() const {
  const std::string* name = Entry(urls, Playerresponse, "word");
  return name ? PlayerPrefs::GetString(keys::MusicPathpath, "") + *name : std::string();
}

}  // namespace lumo::letters
