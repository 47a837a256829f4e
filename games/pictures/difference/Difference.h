#pragma once
// Spot the difference ("DifferanceGame"): two versions of one picture side by
// side that differ in five places. A tap on a difference, on either picture,
// marks it found on both; two hints make an unfound spot blink; the clock runs
// until the fifth is found, the picture is then marked done and the game's
// own end panel shows the time over the whole screen, its bar included.
//
// The pictures and the hot spots come from "Iamge1Difference",
// "Iamge2Difference" and "coordinateDifferenceGame".
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace lumo {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace lumo

namespace lumo::pictures {

class DifferanceScpt;

// The coordinate string: five points "x،y" joined by "|", numbers in the
// invariant culture, in the picture's own layout units.
struct SpotPoints {
  bool fiveParts = false;                 // the string has exactly five points
  std::array<std::optional<Vec2>, 5> at;  // a point that did not read stays empty
  std::vector<std::string> problems;      // the log lines, in order
};
// `extent`: half the picture's width and height; a point outside it cannot be
// a spot on the picture and is refused like one that does not parse.
SpotPoints ParseSpotPoints(const std::string& text, Vec2 extent);
// `wanted` places on the picture for spots the string did not place, each at
// least `spot` (a spot's size) from the `taken` places and from each other
// where the picture has room, and never on the same place.
std::vector<Vec2> FreePlaces(const std::vector<Vec2>& taken, std::size_t wanted, Vec2 extent, float spot);

class ImageFlicker : public Component {
 public:
  Ref<Image> image;  // the image that blinks
  float flickerDuration = 3.0f;
  float flickerInterval = 0.2f;
  bool isFlickering = false;
  void StartFlickering();
  void OnDisable() override;
  std::string typeName() const override { return "ImageFlicker"; }

 private:
  Task Flicker();
};

class DifferanceButtonScpt : public Component {
 public:
  DifferanceButtonScpt();
  Ref<GameObject> CorrectImg;   // the found mark
  Ref<Button> ThisBtn;
  Ref<DifferanceButtonScpt> OpositeBtn;  // the twin on the other picture
  Ref<DifferanceScpt> _manager;
  void ClickBtn(int BtnNbr);
  bool found() const;
  std::string typeName() const override { return "DifferanceButtonScpt"; }
};

class DifferanceScpt : public Component {
 public:
  DifferanceScpt();
  std::array<Ref<Button>, 5> Left, Right;
  int Ind = 0;
  Ref<GameObject> FPanel;              // the end panel
  Ref<RawImage> Image1, Image2;
  std::string Urlimage1, Urlimage2;
  std::string inputString = kExample;
  std::vector<std::string> stringArray;
  Ref<Text> timerText;
  float elapsedTime = 0;
  bool isTimerRunning = false;
  std::vector<Ref<Button>> buttons;    // the hot spots not yet found, in hint order
  int hint = 2;
  Ref<GameObject> HintBtn;
  Ref<Text> hintsLeft;                 // the count shown on the hint button
  Vec2 pictureExtent{240, 135};        // half the picture, in its layout units

  static constexpr const char* kExample =
      "149.2188\xD8\x8C" "64.04659|99.80469\xD8\x8C" "19.13448|22.46094\xD8\x8C" "-91.43193|-161.656\xD8\x8C"
      "-83.6294|-19.1665\xD8\x8C" "76.43916";

  void Start() override;
  void Update() override;
  void NextStep();
  void Hint();
  void RemoveButton(Button* button);
  void falseAudio();
  void StopTimer();
  // "mm:ss" of whole minutes and remaining seconds.
  static std::string ClockText(float seconds);
  std::string typeName() const override { return "DifferanceScpt"; }

 private:
  Task LoadImage(std::string url, Ref<RawImage> target);
  void PlaceSpots();
  bool hideScheduled_ = false;
};

// The end panel: a cheer and the time.
class FinalDifference : public Component {
 public:
  Ref<Text> timetext;
  Ref<DifferanceScpt> _manager;
  void OnEnable() override;
  std::string typeName() const override { return "FinalDifference"; }
};

// The picture's done mark: "urlsave" read when the scene starts.
class SetGameDone : public Component {
 public:
  SetGameDone();
  std::string level;
  void Start() override;
  // Writes the done mark (the game calls it when the fifth difference is found).
  void MarkFinished();
  void SetLevelDone();
  void loadscne(const std::string& scenename);
  std::string typeName() const override { return "SetGameDone"; }
};

}  // namespace lumo::pictures
