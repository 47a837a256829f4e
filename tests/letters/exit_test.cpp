// The scene exit components (the `nulled` family) as one table: the panel
// waits for "finalPanel" = 2; the ways out destroy the kept object first.
#include "content/Keys.h"
#include "games/letters/exit/SceneExit.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {
namespace {

using testing::LettersTest;

class ExitTest : public LettersTest {};

TEST_F(ExitTest, ThePanelWaitsForItsPreferenceAndTheWaysOutTakeTheKeptObjectAlong) {
  SceneManager::Register("MainScene", [] { GameObject::Create("LetterPage"); });
  SceneManager::Register("Elsewhere", [] { GameObject::Create("Elsewhere"); });
  for (const SceneExitRow& row : SceneExitRows()) {
    for (bool leave : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (leave ? " leaves" : " plays again"));
      // Clearing the preferences as well takes away the 2 left by the round before, which would
      // open the panel too early.
      World::Get().Reset();
      PlayerPrefs::DeleteAll();
      SceneExit* exit = nullptr;
      GameObject* panel = nullptr;
      int builds = 0;
      EnterScene("Game", [&] {
        ++builds;
        panel = GameObject::Create("Panel");
        // The row decides the kept object's name. With takesAudioManager set, `managers` is not
        // assigned here, yet it must be filled by the time it is read below.
        GameObject* kept = GameObject::Create(row.takesAudioManager ? "AudioManager" : "Managers");
        DontDestroyOnLoad(kept);
        exit = row.add(*GameObject::Create(row.name));
        exit->finalPanel = panel;
        exit->SceneName = "Elsewhere";
        if (!row.takesAudioManager) exit->managers = kept;
      });
      Frame();
      EXPECT_FALSE(panel->activeSelf());
      RunFor(1);
      EXPECT_FALSE(panel->activeSelf()) << "nothing has set the preference";
      PlayerPrefs::SetInt(keys::FinalPanel, 2);
      Frame();
      EXPECT_TRUE(panel->activeSelf());
      // Taken before leaving, since playing again runs the builder once more and points `exit` and
      // `panel` at new objects. DontDestroyOnLoad keeps the object through a scene change, so an
      // empty reference afterwards shows that the exit itself destroyed it.
      Ref<GameObject> kept(exit->managers.get());
      ASSERT_TRUE(kept);
      if (leave)
        exit->GoMainScene();
      else
        exit->ReloadScene();
      Frame();
      EXPECT_FALSE(kept);
      EXPECT_EQ(SceneManager::GetActiveScene().name, leave ? (row.leaveTo ? row.leaveTo : "Elsewhere") : "Game");
      // The first entry counts 1; playing again builds the same scene once more, which makes 2.
      EXPECT_EQ(builds, leave ? 1 : 2);
    }
  }
}

}  // namespace
}  // namespace lumo::letters
