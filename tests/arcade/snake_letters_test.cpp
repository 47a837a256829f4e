// The snake game's letter food and the letter holder it tells.
#include <set>

#include "content/Formats.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "games/arcade/snake/SnakeLetters.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

using shell::testing::ShellTest;

// Plays the letter food under 400 random seeds and checks that the label and the holder agree on
// the drawn letter, then draws once against a list too short for it. Each round empties the world,
// seeds the generator and builds holder, apple and label before the frame whose results are read.
TEST_F(ShellTest, LetterFoodShowsItsLetterAndTellsTheHolder) {
  const std::string alphabet = "ا,ب,ت,ث,ج,ح,خ,د,ذ,ر,ز,س,ش,ص,ض,ط,ظ,ع,غ,ف,ق,ك,ل,م,ن,ه,و,ي";
  const std::vector<std::string> letters = content::SplitList(alphabet, ",");
  ASSERT_EQ(letters.size(), 28u);
  std::set<int> drawn;
  for (uint64_t seed = 0; seed < 400; ++seed) {
    World::Get().Reset();
    Random::InitState(seed);
    auto* holder = GameObject::Create("LettreMng")->AddComponent<lettremng>();
    auto* apple = GameObject::Create("Apple")->AddComponent<LettreApple>();
    apple->Lettre = alphabet;
    apple->Lettre3d = GameObject::Create("Label")->AddComponent<TextMesh>();
    Frame();
    ASSERT_GE(apple->indx, 0);
    // The last index in the list is 27, yet the draw is expected to stop at 26.
    ASSERT_LE(apple->indx, 26);
    ASSERT_EQ(apple->Lettre3d->text, letters[apple->indx]) << "seed " << seed;
    // The holder's number is one higher than the apple's: index 0 becomes 1, index 26 becomes 27.
    ASSERT_EQ(holder->indx, apple->indx + 1) << "the holder plays the clip of the letter shown";
    drawn.insert(apple->indx);
  }
  EXPECT_EQ(drawn.size(), 27u) << "0 to 26 all come up";

  // Fewer letters than the draw: the label stays, the holder is still told.
  World::Get().Reset();
  Random::InitState(3);
  auto* holder = GameObject::Create("LettreMng")->AddComponent<lettremng>();
  auto* apple = GameObject::Create("Apple")->AddComponent<LettreApple>();
  apple->Lettre = "ا";
  apple->Lettre3d = GameObject::Create("Label")->AddComponent<TextMesh>();
  apple->Lettre3d->text = "authored";
  Frame();
  // A draw of 0 would fit the single letter, and the two checks below would prove nothing.
  ASSERT_GT(apple->indx, 0) << "this seed draws past the single letter";
  EXPECT_EQ(apple->Lettre3d->text, "authored");
  EXPECT_EQ(holder->indx, apple->indx + 1);
}

}  // namespace
}  // namespace lumo::arcade
