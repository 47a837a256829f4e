/*
 * Builds the parts arcade scenes share: the camera with its background and canvas, the clock and
 * counter rows, world sprites, and a start panel that shows a stored title and plays a downloaded
 * sound. The clock and counter makers only set a starting text; the caller keeps the returned Text
 * and updates it.
 */
#include "games/arcade/common/ArcadeKit.h"

#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "games/common/core/Voice.h"

namespace lumo::arcade {

using namespace shell::ui;

Transform* MakeArcadeScreen(const std::string& background, Color sky) {
  MakeCamera(sky);
  EnsureSoundPlayer();
  GameObject* bg = GameObject::Create("Background");
  auto* r = bg->AddComponent<SpriteRenderer>();
  r->sprite = Resources::LoadSprite(background, 1920, 1080, {0.5f, 0.5f}, 100.0f);
  r->sortingOrder = -100;
  return MakeCanvas("Canvas")->transform();
}

// The face is a square as high as the box, and the digits take what is left after a gap of 12. A
// 300 by 60 box gives a 60 wide face, text from 72 on, 228 wide, at size 37. The box must be wider
// than its height plus 12.
Text* MakeArcadeClock(Transform* parent, const Box& box) {
  GameObject* node = MakeNode("Clock", parent, box);
  MakeImage("Face", node->transform(), "games/hud_clock", {kLeft, {box.size.y / 2, 0}, {box.size.y, box.size.y}});
  LabelStyle s = Style(static_cast<int>(box.size.y * 0.62f), colors::kWhite, kTitleFont, true);
  s.align = TextAnchor::MiddleLeft;
  return MakeLabel("GlobalTimer", node->transform(), "00:00",
                   {kLeft, {box.size.y + 12, 0}, {box.size.x - box.size.y - 12, box.size.y}, {0, 0.5f}}, s);
}

// `name` names the row's node and `label` the text object inside it; neither is shown on screen.
Text* MakeCounter(Transform* parent, const std::string& name, const std::string& label, const std::string& icon,
                  const Box& box) {
  GameObject* node = MakeNode(name, parent, box);
  MakeImage("Icon", node->transform(), icon, {kLeft, {box.size.y / 2, 0}, {box.size.y, box.size.y}});
  LabelStyle s = Style(static_cast<int>(box.size.y * 0.62f), colors::kWhite, kTitleFont, true);
  s.align = TextAnchor::MiddleLeft;
  return MakeLabel(label, node->transform(), "0",
                   {kLeft, {box.size.y + 12, 0}, {box.size.x - box.size.y - 12, box.size.y}, {0, 0.5f}}, s);
}

// `url` and `source` are taken by value so that they live in the coroutine across the wait. `keep`
// is a bare pointer and must stay valid until the task ends; StartPanel passes its own member.
Task PlayFromServer(std::string url, Ref<AudioSource> source, std::shared_ptr<AudioClip>* keep) {
  bool played = false;
  const std::string what = "sound";
  co_await games::DownloadAndPlay(url, what, source, keep, &played);
}

// Both preferences are read at each enable, so they must be stored before the panel is shown.
void StartPanel::OnEnable() {
  if (Title) Title->text = PlayerPrefs::GetString(keys::Data0, "");
  StartCoroutine(PlayFromServer(PlayerPrefs::GetString(keys::Question, ""), audioSource, &clip));
}

// `size` is scaled by 100 and cut to whole numbers: 1.5 by 2 loads the sprite at 150 by 200.
GameObject* MakeWorldSprite(const std::string& name, Transform* parent, const std::string& sprite, Vec2 size,
                            int order) {
  GameObject* go = GameObject::Create(name, parent);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = Resources::LoadSprite(sprite, static_cast<int>(size.x * 100), static_cast<int>(size.y * 100));
  r->sortingOrder = order;
  return go;
}

}  // namespace lumo::arcade
