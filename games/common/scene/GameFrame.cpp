/*
 * Builds the parts that game scenes share: camera, sound player, music, world, canvases and the
 * way home. MakeGameFrame makes a new GameMusic object or, for a look that keeps its music across
 * loads, takes over the one left by the last round. KeptAcrossLoads watches scene loads for such
 * an object and destroys it when a different scene arrives, and GameMusic then stops its track.
 */
#include "games/common/scene/GameFrame.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/Navigation.h"

namespace lumo::games {

using namespace shell::ui;

GameObject* MakeWorldNode(const std::string& name, GameObject* parent, Vec2 at, float z) {
  GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
  go->transform()->localPosition = {at.x, at.y, z};
  return go;
}

SpriteRenderer* MakeSprite(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 at, Vec2 size,
                           int order, Vec2 pivot) {
  GameObject* go = MakeWorldNode(name, parent, at);
  auto* r = go->AddComponent<SpriteRenderer>();
  // Units become pixels at 100 to one, so 19.2 x 10.8 asks for 1920 x 1080. Adding 0.5 rounds,
  // where plain truncation could lose a pixel to float error.
  r->sprite = Resources::LoadSprite(sprite, static_cast<int>(size.x * 100 + 0.5f), static_cast<int>(size.y * 100 + 0.5f),
                                    pivot);
  r->sortingOrder = order;
  return r;
}

void GameMusic::Start() {
  if (AudioManager* player = AudioManager::instance())
    if (MusicPlayer* m = player->music()) {
      m->volume = volume;
      m->Play(track);
    }
}

void GameMusic::OnDestroy() {
  // Stops the player only if it is still on this track, so music that another scene has already
  // started plays on.
  if (AudioManager* player = AudioManager::instance())
    if (MusicPlayer* m = player->music(); m && m->track() == track) m->Stop();
}

namespace {

// The music of a game kept across the loads of its own game scene (see
// GameSceneLook::keepsAcrossLoads); any other load takes it.
class KeptAcrossLoads : public Component {
 public:
  std::string scene;  // the game scene it belongs to
  int bornIn = 0;     // the load that made (or last kept) it

  void Awake() override {
    loaded_ = SceneManager::sceneLoaded().Subscribe([this](const Scene& loaded, LoadSceneMode) {
      if (loaded.handle == bornIn) return;
      if (loaded.name == scene) {
        // Another round of the same game: the object now counts as belonging to this load.
        bornIn = loaded.handle;
        return;
      }
      Destroy(gameObject());
    });
  }
  std::string typeName() const override { return "KeptAcrossLoads"; }

 private:
  Subscription loaded_;
};

void KeepAcrossLoads(GameObject* go, const char* scene) {
  auto* kept = go->AddComponent<KeptAcrossLoads>();
  kept->scene = scene;
  // Read before DontDestroyOnLoad, while the object still belongs to the scene that made it.
  kept->bornIn = go->sceneHandle();
  DontDestroyOnLoad(go);
}

// The music a game kept from its last round, playing on.
GameObject* KeptMusicOf(const char* scene) {
  for (KeptAcrossLoads* k : FindObjectsOfType<KeptAcrossLoads>())
    if (k->scene == scene && !k->gameObject()->destroyed()) return k->gameObject();
  return nullptr;
}

}  // namespace

GameFrame MakeGameFrame(const char* scene, const GameSceneLook& look) {
  GameFrame f;
  MakeCamera(look.sky);
  EnsureSoundPlayer();
  // Kept music is taken as it is: the look's track and volume are not applied again.
  f.music = look.keepsAcrossLoads ? KeptMusicOf(scene) : nullptr;
  if (!f.music) {
    f.music = GameObject::Create("GameMusic");
    auto* music = f.music->AddComponent<GameMusic>();
    music->track = look.music;
    music->volume = look.musicVolume;
    if (look.keepsAcrossLoads) KeepAcrossLoads(f.music, scene);
  }
  f.world = GameObject::Create("World");
  MakeSprite("Background", f.world, look.background, {0, 0}, {19.2f, 10.8f}, -100);
  f.hud = MakeCanvas("Hud", 5)->transform();
  return f;
}

void MakeWayHome(Transform* hud, const char* leaveTo) {
  // The name is copied into the lambda, since the button and the key call it long after `leaveTo`
  // may be gone.
  auto leave = [scene = std::string(leaveTo)] { SceneManager::LoadScene(scene); };
  MakeButton("Home", hud, "ui/button_home", {kTopLeft, {100, -90}, {140, 140}}, leave);
  GameObject::Create("BackKey")->AddComponent<shell::EscapeEvent>()->escapeEvent = leave;
}

Transform* MakePanelHost() { return MakeCanvas("Panels", 30)->transform(); }

}  // namespace lumo::games
