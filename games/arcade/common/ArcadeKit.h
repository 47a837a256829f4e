#pragma once
// What the arcade scenes share: a world screen (camera, sound player, the
// background drawn in the world, an overlay canvas for the controls), the
// clock label "GlobalTimer" with its icon, a counter badge, and a spoken clip
// fetched from the media server.
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "shell/common/Widgets.h"

namespace lumo {
class Text;
class AudioSource;
class AudioClip;
}  // namespace lumo

namespace lumo::arcade {

// Returns the canvas; the background is 1920 x 1080 behind everything.
Transform* MakeArcadeScreen(const std::string& background, Color sky);

// An alarm-clock icon with the "00:00" label "GlobalTimer".
Text* MakeArcadeClock(Transform* parent, const shell::ui::Box& box);

// A round badge (icon and a number) named `name`, its label named `label`.
Text* MakeCounter(Transform* parent, const std::string& name, const std::string& label, const std::string& icon,
                  const shell::ui::Box& box);

// Plays a sound of the media server on `source` (kept in `keep`); a failed
// download is logged and nothing plays.
Task PlayFromServer(std::string url, Ref<AudioSource> source, std::shared_ptr<AudioClip>* keep);

// A game's start panel: shows "data0" on its title and speaks "Question"
// whenever it opens. Named after its game (`name`: "StartTrainPanel", ...).
class StartPanel : public Component {
 public:
  std::string name;
  Ref<Text> Title;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> clip;
  void OnEnable() override;
  std::string typeName() const override { return name; }
};

// A picture sprite in the world, `size` world units across (100 px a unit).
GameObject* MakeWorldSprite(const std::string& name, Transform* parent, const std::string& sprite, Vec2 size,
                            int order);

}  // namespace lumo::arcade
