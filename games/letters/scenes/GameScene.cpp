/*
 * Builds what the letter games have in common, in two stages. MakeGameScene first looks the game
 * up by key, lays out the frame and the bar, then creates tracker, spawner and result panel in
 * that order, because each later one is handed pointers to earlier ones. The GameScene it returns
 * goes to MakeLetterHolder or MakeBatchHolder, which store the game's template in the spawner.
 * BuildLetterObject works later, from inside such a template, on each object made from it.
 */
#include "games/letters/scenes/GameScene.h"

#include "content/Keys.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "games/letters/Catalogue.h"
#include "games/letters/actors/Decor.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/common/panel/PanelView.h"
#include "games/letters/spawner/Spawner.h"
#include "games/letters/tracker/Tracker.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/Navigation.h"

namespace lumo::letters {

using games::BuildPanelView;
using games::GameFrame;
using games::GameSceneLook;
using games::MakeGameFrame;
using games::MakePanelHost;
using games::MakePanelRoot;
using games::MakeSprite;
using games::MakeWayHome;
using games::MakeWorldLetter;
using games::MakeWorldNode;
using games::PanelRow;

using namespace shell::ui;

// Expects `button` to sit on `root` already: MakeLetterObject adds it through the answer row
// before calling this, and here its fields are filled in.
void BuildLetterObject(GameObject& root, AnswerButton& button, const LetterObjectLook& look) {
  root.AddComponent<Button>();
  auto* box = root.AddComponent<BoxCollider2D>();
  box->size = look.hit;
  box->offset = look.hitOffset;
  auto* voice = root.AddComponent<AudioSource>();
  voice->playOnAwake = false;
  button.audioSource = voice;
  GameObject* body = MakeWorldNode("Body", &root, {0, 0});
  // Stops at the shorter of the two lists, so surplus looks are dropped and surplus Sp slots keep
  // what they had.
  for (std::size_t i = 0; i < look.looks.size() && i < button.Sp.size(); ++i) {
    GameObject* sp = MakeSprite("Sp" + std::to_string(i + 1), body, look.looks[i], {0, 0}, look.size, 5)->gameObject();
    sp->SetActive(false);
    button.Sp[i] = sp;
  }
  button.letters.push_back(MakeWorldLetter("Letter", body, look.letterAt, look.letterHeight, 6));
  // Looks and letter hang under the body, star and cross under the root, so moving or hiding the
  // body leaves the marks alone. A game that wants them together reparents them, as the parrot's
  // fruit does.
  button.Spider = body;
  GameObject* happy = MakeSprite("happyStar", &root, "stars/star_full", look.markAt, {look.markSize, look.markSize}, 22)->gameObject();
  happy->AddComponent<rotrot>();  // it spins like a coin while it shows
  happy->SetActive(false);
  button.happyStar = happy;
  // The cross is drawn a little smaller than the star: a markSize of 1 gives 0.85 units.
  const float cross = look.markSize * 0.85f;
  GameObject* sad = MakeSprite("MadStar", &root, "games/hud_wrong", look.markAt, {cross, cross}, 22)->gameObject();
  sad->SetActive(false);
  button.MadStar = sad;
}

// The node is made and returned even without a spawner; only the spawner's settings are skipped
// then.
GameObject* MakeLetterHolder(const GameScene& s, Template letterObject, Vec2 at, float range) {
  GameObject* holder = MakeWorldNode("SpiderParents", s.world, at);
  if (s.spawner) {
    s.spawner->fishesParent = holder;
    s.spawner->seaYRange = range;
    s.spawner->fish = std::move(letterObject);
  }
  return holder;
}

GameObject* MakeBatchHolder(const GameScene& s, Template letterObject) {
  GameObject* holder = MakeLetterHolder(s, std::move(letterObject), {0, 0}, 0);
  // A null container name means the game's row has no batch container, and the holder stays a
  // plain node.
  if (s.game && s.game->spawner.container.name) holder->AddComponent<BatchContainer>(s.game->spawner.container);
  return holder;
}

namespace {

// `x` is the middle of the pair, measured from the bar's centre: at 195 the icon is centred on 245
// and the number on 155, to its left. Neither takes touches.
Text* MakeTally(Transform* bar, const char* name, const char* icon, float x) {
  MakeImage(std::string(name) + "Icon", bar, icon, {kCenter, {x + 50, 0}, {72, 72}})->raycastTarget = false;
  Text* t = MakeLabel(name, bar, "0", {kCenter, {x - 40, 2}, {100, 90}}, Style(60, colors::kInk, kTitleFont));
  t->raycastTarget = false;
  return t;
}

}  // namespace

// An unknown key is logged and gives a GameScene whose pointers are all null, so callers test
// `spawner` before building on it.
GameScene MakeGameScene(const char* key, const GameSceneLook& look) {
  GameScene s;
  s.game = LetterGameNamed(key);
  if (!s.game) {
    Log::Error(std::string("No letter game named ") + key);
    return s;
  }
  const GameFrame frame = MakeGameFrame(s.game->scene, look);
  s.music = frame.music;
  s.world = frame.world;
  s.hud = frame.hud;

  // The bar over the game: home on the left, the letter in the middle, the
  // clock and the tallies on the right, as Arabic is read.
  // Room for two-digit tallies (the 24-answer games) beside their icons.
  MakeImage("Bar", s.hud, "games/hud_bar", {kTopRight, {-330, -78}, {620, 128}})->raycastTarget = false;
  Transform* bar = s.hud->Find("Bar");
  s.right = MakeTally(bar, "RightAns", "games/hud_right", 195);
  s.wrong = MakeTally(bar, "BadAns", "games/hud_wrong", 30);
  MakeImage("ClockIcon", bar, "games/hud_clock", {kCenter, {-95, 0}, {64, 64}})->raycastTarget = false;
  s.clock = MakeLabel("GlobalTimer", bar, "00:00", {kCenter, {-205, 2}, {130, 80}}, Style(46, colors::kInk, kBodyFont));
  s.clock->raycastTarget = false;
  MakeImage("LetterTile", s.hud, "ui/letter_tile_yellow", {kTop, {0, -90}, {150, 150}})->raycastTarget = false;
  s.letter = MakeLabel("Lettre", s.hud, PlayerPrefs::GetString(keys::LettreHeader, ""), {kTop, {0, -84}, {140, 140}},
                       Style(100, colors::kInk, kBodyFont));
  s.letter->raycastTarget = false;
  MakeWayHome(s.hud, "MainScene");

  // The families of the game, linked.
  s.tracker = s.game->tracker.Add(*GameObject::Create(s.game->tracker.name));
  // The tracker and the result panel share this one clock label; the panel gets it below as its
  // timer.
  s.tracker->GlobalTimer = s.clock;
  s.tracker->RightAns = s.right;
  s.tracker->BadAns = s.wrong;
  s.spawner = s.game->spawner.Add(*GameObject::Create(s.game->spawner.name));
  s.spawner->arabicCharacter = s.tracker;

  Transform* panels = MakePanelHost();
  const PanelRow& row = s.game->panel;
  GameObject* root = MakePanelRoot(panels, row.name);
  s.panel = AddLetterPanel(*root, row);
  // Only a LetterPanel has a tracker link; another kind of result panel fails the cast and goes
  // without.
  if (auto* panel = dynamic_cast<LetterPanel*>(s.panel)) panel->arabicCharacter = s.tracker;
  s.panel->timer = s.clock;
  BuildPanelView(root, *s.panel);
  s.tracker->FinalPnl = root;
  // The panel holds the spawner's object, not the component, so the spawner must exist by now.
  s.panel->Manger = s.spawner->gameObject();
  s.panel->music = s.music;
  return s;
}

}  // namespace lumo::letters
