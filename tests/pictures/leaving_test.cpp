// Leaving a game by its result panel's Home: the exit scene "MainMenu" takes
// the child back to where the game was opened from.
#include "PictureTestSupport.h"
#include "drawing/pictures/PictureLoaders.h"
#include "engine/core/Log.h"
#include "games/letters/LetterGames.h"
#include "games/pictures/Catalogue.h"
#include "games/pictures/PictureScenes.h"
#include "shell/music/Music.h"
#include "shell/navigation/SectionLinks.h"

namespace lumo::pictures {
namespace {

class LeavingTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    letters::RegisterScenes();  // the hop "MainMenu"
    // Plain scenes stand in for the real ones: only the names matter here.
    for (const char* name : {"CardssScene", "CardGame", "PuzzlejigsawScene", "PuzzleGameSquare", "MainScene",
                             "BaloonGame", "SceneAlaabi", "Hourouf", "TrainGame", "Reload"}) {
      SceneManager::Register(name, [name] { GameObject::Create(std::string(name) + "Root"); });
    }
  }
  // Loads the scenes in turn, then leaves by "MainMenu"; the scene it lands on.
  static std::string LeaveAfter(const std::vector<std::string>& scenes) {
    for (const std::string& s : scenes) Enter(s);
    Enter("MainMenu");
    Frame();  // the hop loads its target when it starts
    Frame();
    return SceneManager::GetActiveScene().name;
  }
};

TEST_F(LeavingTest, HomeGoesBackToWhereTheGameWasOpenedFrom) {
  struct Case {
    const char* name;
    std::vector<std::string> scenes;
    const char* lands;
  };
  const Case cases[] = {
      {"a card set from its gallery", {"SceneAlaabi", "CardssScene", "CardGame"}, "CardssScene"},
      {"played again before leaving", {"CardssScene", "CardGame", "CardGame", "CardGame"}, "CardssScene"},
      {"the square jigsaw", {"PuzzlejigsawScene", "PuzzleGameSquare"}, "PuzzlejigsawScene"},
      {"a letter game", {"Hourouf", "MainScene", "BaloonGame"}, "MainScene"},
      {"a game the app started in", {"CardGame"}, "SceneAlaabi"},
      // A hop that only passes through is not where the game was opened from.
      {"a replay through a hop", {"SceneAlaabi", "TrainGame", "Reload", "TrainGame"}, "SceneAlaabi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    letters::RegisterScenes();  // forgets the scenes of the case before
    EXPECT_EQ(LeaveAfter(c.scenes), c.lands);
  }
}

TEST_F(LeavingTest, TwoGamesInARowEachGoBackToTheirOwnGallery) {
  EXPECT_EQ(LeaveAfter({"CardssScene", "CardGame"}), "CardssScene");
  EXPECT_EQ(LeaveAfter({"CardGame"}), "CardssScene") << "the gallery it came back to opened it again";
  EXPECT_EQ(LeaveAfter({"PuzzlejigsawScene", "PuzzleGameSquare"}), "PuzzlejigsawScene");
}

// The shell names no gallery: the picture games' rows register where GoHome's
// gallery operations lead, and that the galleries have the menu music.
TEST_F(LeavingTest, GoHomeLeadsBackToTheGalleriesTheRowsRegister) {
  RegisterScenes();
  struct Case {
    void (shell::GoHome::*op)();
    const char* gallery;
  };
  const Case cases[] = {{&shell::GoHome::gobackhomePuzzle, "PuzzlejigsawScene"},
                        {&shell::GoHome::gobackhomeCardScene, "CardssScene"},
                        {&shell::GoHome::gohomedrwing, "ColoringScene"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gallery);
    // Plain stand-ins for the game and its gallery: only the names matter here.
    SceneManager::Register("AGame", [] { GameObject::Create("Home")->AddComponent<shell::GoHome>(); });
    SceneManager::Register(c.gallery, [] {});
    Enter("AGame");
    Frame();
    (FindObjectOfType<shell::GoHome>()->*c.op)();
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.gallery);
    EXPECT_TRUE(shell::IsMusicOnScene(c.gallery));
  }
}

// The colouring board's loader (drawing/) names no game: its jigsaw is the
// scene the picture games name when they register their scenes.
TEST_F(LeavingTest, TheColouringBoardsLoaderOpensTheJigsawThePictureGamesName) {
  drawing::GetDataJsonDrawing::SetJigsawScene("");
  Enter("SceneAlaabi");
  auto* loader = GameObject::Create("GameManager")->AddComponent<drawing::GetDataJsonDrawing>();
  loader->LoadPuzzleGame();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneAlaabi") << "no jigsaw named yet: it stays";
  EXPECT_TRUE(Log::Contains("GetDataJsonDrawing: no jigsaw scene to open."));

  RegisterScenes();
  SceneManager::Register("PuzzleGame", [] { GameObject::Create("PuzzleGameRoot"); });  // a plain stand-in
  Enter("SceneAlaabi");
  GameObject::Create("GameManager")->AddComponent<drawing::GetDataJsonDrawing>()->LoadPuzzleGame();
  Frame();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, PictureGameFor(PictureKey::Jigsaw).scenes[0].scene);
}

}  // namespace
}  // namespace lumo::pictures
