// The letter table "Khati": all 28 letters, and the tracing panel of one
// letter, where a child passes a finger over the waypoints of each stroke in
// writing order while the letter builds up part by part.
#include <cmath>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"
#include "shell/letters/Letters.h"
#include "shell/letters/tracing/LetterPaths.h"
#include "shell/navigation/SectionLinks.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::shell {

using namespace ui;

namespace {

constexpr float kBox = 640;  // pixels of the tracing box on the reference screen
const Color kTrailColours[] = {Color::Hex(0xFF6B6B), Color::Hex(0xFFC93C), Color::Hex(0x7CCB3A), Color::Hex(0x4CC9F0),
                               Color::Hex(0x9B5DE5), Color::Hex(0xFF9F1C)};

// A soft round dot, made once: the chalk trail and the dot parts' markers.
std::shared_ptr<Sprite> DotSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    const int n = 64;
    auto t = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp((n / 2.0f - d) / 1.5f, 0.0f, 1.0f);
        t->SetPixel(x, y, Color(1, 1, 1, a));
      }
    t->name = "dot";
    return Sprite::Whole(t);
  }();
  return sprite;
}

// Paints the chalk trail behind the finger and shows the next part of the
// letter when the path moves on to it.
class TracingProgress : public Component {
 public:
  Ref<WaypointManager> way;
  Ref<CharacterManager> letter;
  Ref<GameObject> trail;
  std::vector<Vec2> points;      // waypoint positions in the box, pixels
  std::vector<int> partOfPoint;  // the part each waypoint belongs to
  std::vector<int> strokeOfPoint;

  void LateUpdate() override {
    if (!way) return;
    while (seen_ < way->indx && seen_ < static_cast<int>(points.size())) {
      Paint(seen_);
      const int next = seen_ + 1;
      if (next < static_cast<int>(points.size()) && partOfPoint[next] != partOfPoint[seen_] && letter)
        letter->nextpart();
      ++seen_;
    }
  }

 private:
  void Paint(int i) {
    if (!trail) return;
    Vec2 to = points[i];
    Vec2 from = (i > 0 && strokeOfPoint[i - 1] == strokeOfPoint[i]) ? points[i - 1] : to;
    const float dist = Vec2::Distance(from, to);
    const int dots = std::max(1, static_cast<int>(dist / 14.0f));
    for (int k = 1; k <= dots; ++k) {
      Vec2 p = Vec2::Lerp(from, to, static_cast<float>(k) / dots);
      GameObject* d = MakeNode("Chalk", trail->transform(), {kBottomLeft, p, {34, 34}});
      auto* img = d->AddComponent<Image>();
      img->sprite = DotSprite();
      img->color = kTrailColours[(i + k) % 6];
      img->raycastTarget = false;
    }
  }
  int seen_ = 0;
};

// Cheers once the slider is full: a big "أحسنت!" pops in.
class TracingCheer : public Component {
 public:
  Ref<lumo::Slider> slider;
  Ref<GameObject> cheer;
  void Update() override {
    if (done_ || !slider || slider->value.get() != 1.0f || !cheer) return;
    done_ = true;
    cheer->SetActive(true);
    cheer->transform()->localScale = {0.3f, 0.3f, 1};
    Tween::Scale(cheer.get(), {1, 1, 1}, 0.45f).SetEase(Ease::OutBack);
  }

 private:
  bool done_ = false;
};

// What one letter of the table shows: its parts, its waypoints, its progress
// slider. Built under the letter's root the first time it is shown.
void BuildLetterContents(GameObject* root, CharacterManager* chars, int index) {
  LetterPaths& paths = LetterPaths::Get();
  const LetterPath* lp = paths.At(index);
  const std::string code = content::D3(index + 1);

  GameObject* box = MakeNode("Box", root->transform(), {kCenter, {0, 40}, {kBox, kBox}});
  auto textures = lp ? paths.RenderParts(lp->letter, static_cast<int>(kBox)) : std::vector<std::shared_ptr<Texture2D>>{};
  // A faint whole letter underneath, so the child sees where every part goes.
  for (std::size_t i = 0; i < textures.size(); ++i) {
    GameObject* ghost = MakeStretched("Ghost" + std::to_string(i), box->transform());
    auto* g = ghost->AddComponent<Image>();
    g->sprite = Sprite::Whole(textures[i]);
    g->color = Color(1, 1, 1, 0.18f);
    g->raycastTarget = false;
  }
  for (std::size_t i = 0; i < textures.size(); ++i) {
    GameObject* part = MakeStretched("Part" + std::to_string(i), box->transform());
    auto* img = part->AddComponent<Image>();
    img->sprite = Sprite::Whole(textures[i]);
    img->color = i == 0 ? Color(1, 1, 1, 0.9f) : Color::Hex(0xFFE66D);
    img->raycastTarget = false;
    part->SetActive(false);
    chars->LettreParts.push_back(part);
  }
  GameObject* trail = MakeStretched("Trail", box->transform());

  // The progress slider under the board.
  Slider* slider = MakeSlider("Progress", root->transform(), {kBottom, {0, 120}, {900, 56}});
  slider->interactable = false;
  slider->direction = Slider::Direction::RightToLeft;  // it fills as Arabic is written
  slider->value = 0;
  auto* complete = slider->gameObject()->AddComponent<LettreComplete>();
  complete->Slider = slider;
  complete->characterName = code;  // the letter's name is said once it is done

  auto* way = root->AddComponent<WaypointManager>();
  way->mSlider = slider;
  way->CharMan = chars;
  auto* progress = root->AddComponent<TracingProgress>();
  progress->way = way;
  progress->letter = chars;
  progress->trail = trail;

  if (lp) {
    int w = 0;
    for (std::size_t s = 0; s < lp->strokes.size(); ++s) {
      const TracingStroke& stroke = lp->strokes[s];
      for (std::size_t k = 0; k < stroke.waypoints.size(); ++k) {
        Vec2 p = stroke.waypoints[k] * kBox;
        const bool first = k == 0;
        GameObject* wp = MakeNode("W" + std::to_string(w++), box->transform(), {kBottomLeft, p, {64, 64}});
        // The target is about as wide as the step between waypoints: wider,
        // and a finger resting on one would also enter the next.
        auto* hit = wp->AddComponent<Image>();
        hit->color = Color::clear();
        Image* star = MakeImage("Star", wp->transform(), first ? "stars/star_full" : "effects/sparkle",
                                {kCenter, {0, 0}, first ? Vec2{96, 96} : Vec2{78, 78}});
        (void)star;
        wp->AddComponent<OnWaypointClicked>()->way = way;
        wp->SetActive(false);
        way->waypoits.push_back(wp);
        progress->points.push_back(p);
        progress->partOfPoint.push_back(stroke.part);
        progress->strokeOfPoint.push_back(static_cast<int>(s));
      }
    }
  }

  // Beside the tracing box, so the finished letter stays in view.
  GameObject* cheer = MakeNode("Cheer", root->transform(), {kCenter, {-530, 40}, {400, 560}});
  MakeLabel("Label", cheer->transform(), "أحسنت!", {kCenter, {0, 130}, {400, 200}},
            Style(100, colors::kSun, kTitleFont, true));
  MakeImage("Lumo", cheer->transform(), "characters/lumo_happy", {kCenter, {0, -120}, {240, 240}});
  cheer->SetActive(false);
  auto* cheers = root->AddComponent<TracingCheer>();
  cheers->slider = slider;
  cheers->cheer = cheer;
}

// Builds its letter when the letter is first shown: a child traces one letter
// at a time, and the 27 others (their part pictures, waypoints and sliders)
// would only take memory.
class BuildLetterWhenShown : public Component {
 public:
  int index = 0;
  Ref<CharacterManager> chars;
  void OnEnable() override {
    if (built_ || !chars) return;
    built_ = true;
    BuildLetterContents(gameObject(), chars.get(), index);
  }

 private:
  bool built_ = false;
};

// One letter of the table, empty until shown.
GameObject* BuildLetter(Transform* panel, int index) {
  const std::string code = content::D3(index + 1);
  GameObject* root = MakeStretched("L" + code, panel);
  root->SetActive(false);
  // Before CharacterManager: its OnEnable shows the first part, which must be there.
  auto* builder = root->AddComponent<BuildLetterWhenShown>();
  auto* chars = root->AddComponent<CharacterManager>();
  chars->LettreCount = index + 1;
  builder->index = index;
  builder->chars = chars;
  return root;
}

}  // namespace

void BuildLetterTable() {
  Transform* c = MakeScreen("backgrounds/letters", Color::Hex(0x8FD8FF));

  GameObject* manager = GameObject::Create("LetterTable");
  auto* table = manager->AddComponent<LettreScripts>();
  auto* menu = manager->AddComponent<menuScript>();
  Ref<LettreScripts> t(table);
  Ref<menuScript> m(menu);

  // The table of all letters.
  GameObject* tablePanel = MakeStretched("TablePanel", c);
  MakeHeader(tablePanel->transform(), "اختر حرفًا لتكتبه", 1000);
  GameObject* grid = MakeLetterGrid(tablePanel->transform());
  const auto& alphabet = LetterPaths::Alphabet();
  for (int i = 0; i < static_cast<int>(alphabet.size()); ++i) {
    int number = i + 1;
    Button* b = MakeLetterTile(grid->transform(), i, [t, number] {
      if (t) t->showlettre(number);
    });
    b->transform()->Find("Lettre")->gameObject()->GetComponent<Text>()->text = alphabet[i];
  }

  // The panel of one letter.
  GameObject* letterPanel = MakeStretched("lettrePanel", c);
  for (int i = 0; i < static_cast<int>(alphabet.size()); ++i) table->Lettres.push_back(BuildLetter(letterPanel->transform(), i));
  MakeButton("Again", letterPanel->transform(), "ui/button_replay", {kTopLeft, {120, -120}, {150, 150}}, [m] {
    if (m) m->ResetCharaters();
  });
  // The whole table, from a tile of letters beside "again".
  Button* tableButton = MakeButton("Table", letterPanel->transform(), "ui/letter_tile_purple", {kTopLeft, {290, -120}, {150, 150}},
                                   [m] {
                                     if (m) m->rest();
                                   });
  MakeLabel("Label", tableButton->transform(), "أ ب ت", {kCenter, {0, 6}, {140, 140}}, Style(34, colors::kInk, kTitleFont));
  // Back, as on every screen: to the page of the letter just traced.
  Ref<LettreScripts> tracing(table);
  auto toLetterPage = [tracing] {
    const auto& letters = LetterPaths::Alphabet();
    const int n = tracing ? tracing->currentlettre : 0;
    if (n >= 1 && n <= static_cast<int>(letters.size())) {
      PlayerPrefs::SetString(keys::LinkLettre, content::D3(n));
      PlayerPrefs::SetString(keys::LettreHeader, letters[n - 1]);
    }
    SceneManager::LoadScene("MainScene");
  };
  MakeButton("Back", letterPanel->transform(), "ui/button_back", {kTopRight, {-120, -120}, {160, 160}}, toLetterPage);
  table->TablePanel = tablePanel;
  table->lettrePanel = letterPanel;

  MakeWayBack(tablePanel->transform(), "MainScene");
  // The back key follows the back button of the panel on screen.
  Ref<GameObject> lp(letterPanel);
  GameObject* key = GameObject::Find("Navigation");
  if (auto* esc = key ? key->GetComponent<EscapeEvent>() : nullptr)
    esc->escapeEvent = [lp, toLetterPage, back = esc->escapeEvent] {
      if (lp && lp->activeInHierarchy())
        toLetterPage();
      else if (back)
        back();
    };
}

}  // namespace lumo::shell
