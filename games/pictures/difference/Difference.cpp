/*
 * Runs one round of spot the difference, from the stored addresses and coordinates to the done
 * mark. Start begins both downloads and sets the hot spots out on the two pictures; Update runs
 * the clock. A tap goes through ClickBtn, which closes the spot and its twin together, takes both
 * off the hint list and calls NextStep once, and the fifth call ends the round. The hint list, the
 * found count and the timer text live in DifferanceScpt, and the end panel copies the time from
 * there.
 */
#include "games/pictures/difference/Difference.h"

#include <algorithm>
#include <cmath>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/Downloads.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/pictures/common/PictureCommon.h"
#include "games/pictures/common/PicturesComing.h"

namespace lumo::pictures {

SpotPoints ParseSpotPoints(const std::string& text, Vec2 extent) {
  SpotPoints out;
  const std::vector<std::string> parts = content::SplitList(text, "|");
  if (parts.size() != out.at.size()) {
    out.problems.push_back("Invalid number of coordinates provided.");
    return out;
  }
  // Set before the points are read, so one bad point empties only its own entry and the other four
  // still place their spots.
  out.fiveParts = true;
  for (std::size_t n = 0; n < parts.size(); ++n) {
    const std::vector<std::string> xy = content::SplitList(parts[n], content::kArabicComma);
    if (xy.size() != 2) {
      out.problems.push_back("Invalid input format: " + parts[n]);
      continue;
    }
    auto x = content::ParseInvariantFloat(xy[0]);
    auto y = content::ParseInvariantFloat(xy[1]);
    // A point off the picture could never be tapped; it is refused as well.
    if (!x || !y || std::abs(*x) > extent.x || std::abs(*y) > extent.y) {
      out.problems.push_back("Failed to parse coordinates: " + parts[n]);
      continue;
    }
    out.at[n] = Vec2{*x, *y};
  }
  return out;
}

// --- blinking --------------------------------------------------------------------

void ImageFlicker::StartFlickering() {
  if (isFlickering) return;
  isFlickering = true;
  StartCoroutine(Flicker());
}

Task ImageFlicker::Flicker() {
  const float start = Time::time;
  // The time is tested only between passes of 2 * 0.2 = 0.4 s, so with the default values the
  // eighth pass starts at about 2.8 s and the blinking ends near 3.2 s.
  while (Time::time - start < flickerDuration) {
    if (image) image->color.a = 0;
    co_await WaitForSeconds(flickerInterval);
    if (image) image->color.a = 1;
    co_await WaitForSeconds(flickerInterval);
  }
  if (image) image->color.a = 0;
}

void ImageFlicker::OnDisable() {
  StopAllCoroutines();
  isFlickering = false;
  if (image) image->color.a = 0;
}

// --- hot spots ---------------------------------------------------------------------

DifferanceButtonScpt::DifferanceButtonScpt() { Expose("ClickBtn", [this] { ClickBtn(0); }); }

bool DifferanceButtonScpt::found() const { return CorrectImg && CorrectImg->activeSelf(); }

void DifferanceButtonScpt::ClickBtn(int) {
  // The closed button is the guard against counting a difference twice: the first tap closes both
  // twins, so a later tap on either does nothing and NextStep runs once per pair.
  if (!ThisBtn || !ThisBtn->interactable) return;
  Play("True answer");
  for (DifferanceButtonScpt* spot : {this, OpositeBtn.get()}) {
    if (!spot) continue;
    if (spot->CorrectImg) spot->CorrectImg->SetActive(true);
    if (spot->ThisBtn) spot->ThisBtn->interactable = false;
    if (auto* blink = spot->GetComponent<ImageFlicker>()) blink->SetEnabled(false);
    if (_manager) _manager->RemoveButton(spot->ThisBtn);
  }
  if (_manager) _manager->NextStep();
}

// --- the game ----------------------------------------------------------------------

DifferanceScpt::DifferanceScpt() {
  Expose("NextStep", [this] { NextStep(); });
  Expose("Hint", [this] { Hint(); });
  Expose("falseAudio", [this] { falseAudio(); });
  Expose("StopTimer", [this] { StopTimer(); });
}

std::string DifferanceScpt::ClockText(float seconds) {
  // A negative time counts as 0, and both casts drop the fraction: 75.9 s gives 1 and 15, so
  // 01:15. Minutes run on past 59, as there are no hours.
  const double t = std::max(0.0f, seconds);
  return content::D2(static_cast<int>(t / 60)) + ":" + content::D2(static_cast<int>(std::fmod(t, 60.0)));
}

void DifferanceScpt::Start() {
  inputString = PlayerPrefs::GetString(keys::CoordinateDifferenceGame, "");
  Urlimage1 = PlayerPrefs::GetString(keys::Iamge1Difference);
  Urlimage2 = PlayerPrefs::GetString(keys::Iamge2Difference);
  elapsedTime = 0;
  isTimerRunning = true;
  StartCoroutine(LoadImage(Urlimage1, Image1));
  StartCoroutine(LoadImage(Urlimage2, Image2));
  PlaceSpots();
  if (hintsLeft) hintsLeft->text = std::to_string(hint);
}

Task DifferanceScpt::LoadImage(std::string url, Ref<RawImage> target) {
  return FetchPictureUntilItComes(
      std::move(url),
      [target](std::shared_ptr<Texture2D> texture) {
        if (target) {
          target->texture = texture;
          target->color = Color::white();
        }
        Log::Info("image updated");
      },
      [](const std::string& error) { Log::Error("Failed to download image: " + error); });
}

std::vector<Vec2> FreePlaces(const std::vector<Vec2>& taken, std::size_t wanted, Vec2 extent, float spot) {
  // A 5 x 3 grid over the picture, a spot's width in from its edges, tried
  // from the middle row outwards: the first free ones are used.
  std::vector<Vec2> grid;
  // With an extent of 240 x 135 and a spot of 40 the columns lie at 0, -100, 100, -200 and 200 and
  // the rows at 0, 95 and -95. A spot larger than the extent gives 0 instead of a negative inset.
  const float ix = std::max(0.0f, extent.x - spot), iy = std::max(0.0f, extent.y - spot);
  for (float ry : {0.0f, 1.0f, -1.0f})
    for (float rx : {0.0f, -0.5f, 0.5f, -1.0f, 1.0f}) grid.push_back({rx * ix, ry * iy});
  std::vector<Vec2> placed = taken, out;
  // Each round accepts less room: a full spot, half a spot, then any point not already used.
  // Places given out in one round stay in `placed`, so the next round cannot give them out again.
  for (float apart : {spot, spot * 0.5f, 0.0f}) {
    for (const Vec2& g : grid) {
      if (out.size() >= wanted) return out;
      const bool free = std::all_of(placed.begin(), placed.end(), [&](Vec2 p) {
        // Two spots are clear of each other when they are far enough apart on one axis alone, as
        // boxes side by side are. At a distance of 0 that test passes for everything, so only the
        // comparison of the points still counts.
        return (std::abs(p.x - g.x) >= apart || std::abs(p.y - g.y) >= apart) && (apart > 0 || p != g);
      });
      if (!free) continue;
      placed.push_back(g);
      out.push_back(g);
    }
  }
  while (out.size() < wanted) out.push_back({0, 0});
  return out;
}

// Places are settled in order of priority: points from the string, then scene positions that are
// clear, then grid places for the rest. Each step adds to or reads `taken`, so changing the order
// could let spots cover each other.
void DifferanceScpt::PlaceSpots() {
  stringArray = content::SplitList(inputString, "|");
  const SpotPoints points = ParseSpotPoints(inputString, pictureExtent);
  for (const std::string& p : points.problems) Log::Warning(p);
  // A spot the string does not place keeps a place of its own, clear of the
  // others: spots stacked in one place could not all be tapped, and the game
  // could never end.
  std::vector<Vec2> taken;
  std::vector<std::size_t> unplaced;
  float spot = 0;
  for (std::size_t n = 0; n < points.at.size(); ++n) {
    auto* rt = Left[n] ? Left[n]->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    spot = std::max({spot, rt->sizeDelta.x, rt->sizeDelta.y});
    if (points.fiveParts && points.at[n]) {
      const Vec2 at = *points.at[n];
      // A point on top of an earlier one would hide it: it is moved too.
      const bool onAnother = std::any_of(taken.begin(), taken.end(), [&](Vec2 p) {
        // Less than half a spot on both axes counts as a collision: with a size of 40, (100, 20)
        // and (115, 30) differ by 15 and 10, so the later one moves, while (125, 20) is 25 away
        // and stays.
        return std::abs(p.x - at.x) < spot * 0.5f && std::abs(p.y - at.y) < spot * 0.5f;
      });
      if (onAnother) {
        Log::Warning("Spot " + std::to_string(n + 1) + " lies on another one; it is moved to a place of its own.");
        unplaced.push_back(n);
        continue;
      }
      rt->anchoredPosition = at;
      taken.push_back(at);
    } else {
      unplaced.push_back(n);
    }
  }
  // The scene's own places stay where they are clear of every other spot.
  std::vector<std::size_t> crowded;
  for (std::size_t n : unplaced) {
    const Vec2 at = Left[n]->GetComponent<RectTransform>()->anchoredPosition;
    const bool clear = std::all_of(taken.begin(), taken.end(), [&](Vec2 p) {
      return std::abs(p.x - at.x) >= spot || std::abs(p.y - at.y) >= spot;
    });
    if (clear) taken.push_back(at);
    else crowded.push_back(n);
  }
  const std::vector<Vec2> places = FreePlaces(taken, crowded.size(), pictureExtent, spot);
  for (std::size_t i = 0; i < crowded.size(); ++i)
    Left[crowded[i]]->GetComponent<RectTransform>()->anchoredPosition = places[i];
  // The twins follow, also where the left spot kept its scene place.
  for (std::size_t n = 0; n < Left.size(); ++n) {
    if (!Left[n] || !Right[n]) continue;
    auto* from = Left[n]->GetComponent<RectTransform>();
    auto* to = Right[n]->GetComponent<RectTransform>();
    if (from && to) to->anchoredPosition = from->anchoredPosition;
  }
}

void DifferanceScpt::Update() {
  if (isTimerRunning) {
    elapsedTime += Time::deltaTime;
    if (timerText) timerText->text = ClockText(elapsedTime);
  }
  // The flag lets the hiding be scheduled once; without it each frame after the last hint would
  // queue another call.
  if (hint <= 0 && !hideScheduled_) {
    hideScheduled_ = true;
    Invoke("hideHint", 2.0f, [this] {
      if (HintBtn) HintBtn->SetActive(false);
    });
  }
}

void DifferanceScpt::NextStep() {
  ++Ind;
  if (Ind == 5) {
    StopTimer();
    // The picture is finished now, whichever way the child then leaves.
    if (auto* done = GetComponent<SetGameDone>()) done->MarkFinished();
    // FinalDifference copies the timer text as it is enabled, so the clock is stopped before the
    // panel opens.
    if (FPanel) FPanel->SetActive(true);
  }
}

void DifferanceScpt::Hint() {
  if (buttons.empty() || hint <= 0) return;
  if (Button* first = buttons.front())
    if (auto* blink = first->GetComponent<ImageFlicker>()) blink->StartFlickering();
  --hint;
  if (hintsLeft) hintsLeft->text = std::to_string(std::max(hint, 0));
}

void DifferanceScpt::RemoveButton(Button* button) {
  // References that have gone empty leave the list too, so Hint does not stop at one in front.
  std::erase_if(buttons, [button](const Ref<Button>& b) { return !b || b.get() == button; });
}

void DifferanceScpt::falseAudio() { Play("Wrong answer"); }

void DifferanceScpt::StopTimer() { isTimerRunning = false; }

// --- end panel and done mark ---------------------------------------------------------

void FinalDifference::OnEnable() {
  Play("happy-kids", 0.75f, 1.0f);
  if (timetext && _manager && _manager->timerText) timetext->text = _manager->timerText->text;
}

SetGameDone::SetGameDone() { Expose("SetLevelDone", [this] { SetLevelDone(); }); }

void SetGameDone::Start() { level = PlayerPrefs::GetString(keys::Urlsave); }

void SetGameDone::MarkFinished() {
  // The call may come before Start has read the key, so it is read here when still missing;
  // MarkDone refuses it if it stays empty.
  if (level.empty()) level = PlayerPrefs::GetString(keys::Urlsave);
  MarkDone(level, "SetGameDone");
}

void SetGameDone::SetLevelDone() {
  MarkFinished();
  loadscne("DifferenceScene");
}

void SetGameDone::loadscne(const std::string& scenename) {
  SceneManager::LoadScene(scenename);
  if (AudioManager* player = AudioManager::instance()) Destroy(player->gameObject());
}

}  // namespace lumo::pictures
