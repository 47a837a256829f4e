// The grown-ups' settings as the main menu builds them: the parental gate
// (three number words, the digits tapped in order, three tries, the shake),
// the settings menu's open state and the privacy policy across restarts (a
// real preference file).
#include <set>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/anim/AnimatedMenu.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/UI.h"
#include "shell/scenes/SettingsPanel.h"
#include "shell/settings/ParentalGate.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::ShellTest;
using testing::SoundCount;

// The seed whose first opening asks for 2, 6, 0: "three, seven, one".
constexpr uint64_t kSeed260 = 256;

// Runs the settings panels in a bare scene of their own: a canvas and what BuildSettingsPanels
// puts on it. A test calls Start first, which enters the scene and so fills parts_, then Open to
// seed the draw and show the gate; the helpers below reach everything through parts_, so none of
// them works before Start. Time moves only by Frame and RunFor, which lets the tests look just
// before and just after the gate judges.
class SettingsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The builder runs on entering the scene, not here, and overwrites parts_ each time. A pointer
    // taken from parts_ before a second Start belongs to the old scene.
    SceneManager::Register("MainMenuAndro", [this] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      parts_ = BuildSettingsPanels(canvas->transform());
    });
  }
  void Start() {
    // Two sounds whose names differ only in case: the digit keys play "Click", the delete key
    // "click". The counts in the tests tell the two kinds of tap apart by that.
    SoundPlayer({"Click", "click"});
    Enter("MainMenuAndro");
    Frame();
  }
  ParentCheck* Gate() const { return parts_.gate; }
  menuSettings* Menu() const { return parts_.menu; }
  GameObject* GatePanel() const { return parts_.gatePanel; }

  // Calls the click handler directly, with no pointer position and no hit test, so a button is
  // reached whatever lies over it. A null button fails the test but only leaves this helper; the
  // test itself runs on.
  static void Tap(Button* b) {
    ASSERT_NE(b, nullptr);
    PointerEventData finger;
    b->OnPointerClick(finger);
  }
  // The keys run from 1 to 9 and the list from 0: digit 3 is btns[2], digit 9 is btns[8]. There is
  // no key for 0.
  void TapDigit(int digit) { Tap(Gate()->btns[digit - 1]); }
  void TapDigits(std::initializer_list<int> digits) {
    for (int d : digits) {
      TapDigit(d);
      Frame();
    }
  }
  // Gives null when the panel has no child of that name, which Tap then reports as a failure.
  Button* PanelButton(const char* name) const {
    Transform* t = GatePanel()->transform()->Find(std::string("Panel/") + name);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
  }
  // The seed is set right before the opening because the opening draws the numbers; any other draw
  // in between would change them.
  void Open(uint64_t seed) {
    Random::InitState(seed);
    Menu()->ShowParentPass();
    Frame();
    ASSERT_TRUE(GatePanel()->activeSelf());
  }
  // The gate judges half a second after the third digit, so 0.6 s carries the test just past it.
  void Judge() { RunFor(0.6f); }
  // 0 marks an empty place, which no key can enter.
  std::vector<int> Entered() const { return {Gate()->Choice1, Gate()->Choice2, Gate()->Choice3}; }
  std::vector<std::string> Shown() const { return {Gate()->NN1->text, Gate()->NN2->text, Gate()->NN3->text}; }
  bool Shaking() const { return Gate()->_anim && Gate()->_anim->GetBool("Move"); }
  // Counts the line logged for each wrong entry. The count runs on through the test and is not
  // reset when the gate reopens.
  int Shakes() const {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text == "Ya !!!";
    return n;
  }

  SettingsParts parts_;
};

// Indexed from 0 like the gate's draw: a drawn 2 asks for the third word, answered with digit 3.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = content::SplitList(kNumberWords, ",");
  return words;
}

TEST_F(SettingsTest, RightDigitsOpenTheSettingsMenu) {
  Start();
  Open(kSeed260);
  // Stops here if the random sequence ever changes, since the words and digits below hold only for
  // this draw. Each digit to tap is the drawn number plus one: 2, 6, 0 is answered by 3, 7, 1.
  ASSERT_EQ(Gate()->drawn(), (std::vector<int>{2, 6, 0})) << "the seed no longer draws 2, 6, 0";
  EXPECT_EQ(Gate()->NL1->text, "ثلاثة");
  EXPECT_EQ(Gate()->NL2->text, "سبعة");
  EXPECT_EQ(Gate()->NL3->text, "واحد");

  TapDigits({3, 7, 1});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"3", "7", "1"}));
  EXPECT_EQ(SoundCount("Click"), 3);
  // 0.4 s is still short of the delay and the next 0.2 s crosses it, which pins the moment of
  // judging from both sides.
  RunFor(0.4f);
  EXPECT_FALSE(Log::Contains("Good Thas right!!!")) << "judged 0.5 s after the third digit";
  RunFor(0.2f);
  EXPECT_TRUE(Log::Contains("Good Thas right!!!"));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 1);
  EXPECT_FALSE(GatePanel()->activeSelf());
  // The gate is gone as soon as the answer is judged; the menu gets another half second before it
  // must be open.
  RunFor(0.5f);
  EXPECT_TRUE(parts_.settingsMenu->activeSelf());
  EXPECT_TRUE(parts_.settingsMenu->GetComponent<AnimatedMenu>()->isOpen());
  EXPECT_EQ(Shakes(), 0);
}

TEST_F(SettingsTest, WrongDigitsShakeClearAndLeaveTheGateOpen) {
  Start();
  Open(kSeed260);
  ASSERT_EQ(Gate()->drawn(), (std::vector<int>{2, 6, 0}));
  TapDigits({3, 7, 2});
  for (Button* b : Gate()->btns) EXPECT_FALSE(b->interactable) << "no fourth digit while judging";
  Judge();
  EXPECT_EQ(Shakes(), 1);
  EXPECT_TRUE(Shaking());
  // An assertion, not an expectation, because back() on an empty list is undefined.
  ASSERT_FALSE(Haptics::played().empty());
  EXPECT_EQ(Haptics::played().back(), HapticPattern::Failure);
  EXPECT_EQ(Entered(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", ""}));
  for (Button* b : Gate()->btns) EXPECT_TRUE(b->interactable);
  EXPECT_EQ(Gate()->attempt, 1);
  EXPECT_TRUE(GatePanel()->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 0);
  RunFor(1.0f);
  EXPECT_FALSE(Shaking()) << "the end of the shake sets \"Move\" back";

  // The second try asks the same numbers (three tries, then the gate closes
  // and draws new ones when it opens again), and is right this time.
  EXPECT_EQ(Gate()->drawn(), (std::vector<int>{2, 6, 0}));
  TapDigits({3, 7, 1});
  Judge();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 1);
  EXPECT_FALSE(GatePanel()->activeSelf());
}

TEST_F(SettingsTest, ThirdFailureClosesAndReopeningAsksAgain) {
  Start();
  Open(kSeed260);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(GatePanel()->activeSelf()) << "attempt " << attempt;
    // Wrong for any draw, not just this one: the three numbers asked for always differ.
    TapDigits({9, 9, 9});
    Judge();
    EXPECT_EQ(Shakes(), attempt);
  }
  EXPECT_FALSE(GatePanel()->activeSelf()) << "three wrong entries close the gate";
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 0);

  Menu()->ShowParentPass();  // no reseeding: the draw goes on
  Frame();
  const std::vector<int> again = Gate()->drawn();
  EXPECT_NE(again, (std::vector<int>{2, 6, 0})) << "new numbers";
  EXPECT_EQ(Gate()->NL1->text, Words()[again[0]]);
  EXPECT_EQ(Gate()->NL2->text, Words()[again[1]]);
  EXPECT_EQ(Gate()->NL3->text, Words()[again[2]]);
  EXPECT_EQ(Gate()->attempt, 0);
  EXPECT_EQ(Entered(), (std::vector<int>{0, 0, 0}));
  for (Button* b : Gate()->btns) EXPECT_TRUE(b->interactable);
  // The new draw is not known beforehand, so the answer is worked out from it, one more than each
  // index.
  TapDigits({again[0] + 1, again[1] + 1, again[2] + 1});
  Judge();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 1);
  // Still the three from before: the right answer adds none.
  EXPECT_EQ(Shakes(), 3);
}

TEST_F(SettingsTest, DeleteClearsTheLastDigit) {
  Start();
  Open(kSeed260);
  Button* del = PanelButton("Delete");
  Tap(del);  // nothing entered: only the click
  Frame();
  EXPECT_EQ(SoundCount("click"), 1);
  EXPECT_EQ(SoundCount("Click"), 0);
  EXPECT_EQ(Entered(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", ""}));

  TapDigits({3, 8});
  Tap(del);
  Frame();
  EXPECT_EQ(Entered(), (std::vector<int>{3, 0, 0}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"3", "", ""}));
  // A third digit taken back before it is judged is never judged.
  TapDigits({7, 2});
  // 3, 7, 2 is complete and waiting to be judged, and wrong. Deleting works in that wait although
  // the digit keys are locked, and it must call off the judging as well as clear the 2.
  Tap(del);
  RunFor(1.0f);
  EXPECT_EQ(Shakes(), 0);
  EXPECT_EQ(Entered(), (std::vector<int>{3, 7, 0}));
  TapDigit(1);
  Judge();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 1);
  // One for each delete, the one on the empty gate included.
  EXPECT_EQ(SoundCount("click"), 3);
}

TEST_F(SettingsTest, ClosingWhileJudgingLeavesNothingForTheNextOpening) {
  Start();
  Open(kSeed260);
  TapDigits({9, 9, 9});
  Tap(PanelButton("Close"));  // the adult gives up before the answer is judged
  Frame();
  EXPECT_FALSE(GatePanel()->activeSelf());
  Menu()->ShowParentPass();
  Frame();
  // Twice the judging delay, so an entry left over from the first opening would have shown itself
  // by now.
  RunFor(1.0f);
  EXPECT_EQ(Shakes(), 0) << "the old entry is not judged on the new gate";
  EXPECT_FALSE(Shaking());
  EXPECT_TRUE(Haptics::played().empty());
  EXPECT_EQ(Gate()->attempt, 0);
  EXPECT_TRUE(GatePanel()->activeSelf());
  for (Button* b : Gate()->btns) EXPECT_TRUE(b->interactable);
}

TEST_F(SettingsTest, EveryDigitCanBeAskedFor) {
  Start();
  // Seeded once, outside the loop, so the 200 openings go through one sequence. That makes 600
  // numbers out of nine, the same on every run.
  Random::InitState(7);
  std::set<int> asked;
  for (int opening = 0; opening < 200; ++opening) {
    Menu()->ShowParentPass();
    Frame();
    const std::vector<int> d = Gate()->drawn();
    ASSERT_EQ(std::set<int>(d.begin(), d.end()).size(), 3u) << "three different numbers";
    for (int n : d) {
      ASSERT_GE(n, 0);
      ASSERT_LE(n, 8);
      asked.insert(n + 1);
    }
    ASSERT_EQ(Gate()->NL1->text, Words()[d[0]]);
    // Closed before the next round, as the gate draws new numbers on opening and keeps them while
    // it is open.
    Gate()->closeP();
    Frame();
  }
  EXPECT_EQ(asked, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// --- across restarts -------------------------------------------------------------------------

class SettingsRestartTest : public SettingsTest {
 protected:
  // PlayerPrefs holds a plain pointer to the store, so it is detached before the store is
  // destroyed.
  void TearDown() override {
    PlayerPrefs::Attach(nullptr);
    store_.reset();
    SettingsTest::TearDown();
  }
  // A launch on the preference file: the previous run's store is closed (saved) first.
  void Launch() {
    World::Get().Reset();
    PlayerPrefs::Attach(nullptr);
    store_.reset();
    store_ = std::make_unique<PrefStore>();
    // The same path on every launch within a test, which is what carries the values over.
    ASSERT_TRUE(store_->Open((tmp() / "prefs.db").string()));
    // Attached before Start, because the panels read the saved values as the scene comes up.
    PlayerPrefs::Attach(store_.get());
    Start();
  }
  std::unique_ptr<PrefStore> store_;
};

TEST_F(SettingsRestartTest, OpenSettingsMenuStaysOpenAtTheNextStart) {
  Launch();
  EXPECT_FALSE(parts_.settingsMenu->activeSelf());
  Open(kSeed260);
  TapDigits({3, 7, 1});
  Judge();
  ASSERT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 1);

  Launch();  // the app quit with the menu open
  EXPECT_EQ(Menu()->Activated, 1);
  EXPECT_TRUE(parts_.settingsMenu->activeSelf());
  EXPECT_FALSE(GatePanel()->activeSelf()) << "no gate on the way back in";

  Menu()->HideSettings();
  Frame();
  EXPECT_FALSE(parts_.settingsMenu->activeSelf());
  Launch();
  EXPECT_FALSE(parts_.settingsMenu->activeSelf());
}

TEST_F(SettingsRestartTest, PrivacyPolicyIsAskedOnce) {
  Launch();
  EXPECT_TRUE(parts_.privacyPanel->activeSelf()) << "the first run asks";
  Launch();
  EXPECT_TRUE(parts_.privacyPanel->activeSelf()) << "still not accepted";
  Menu()->ppagree();
  EXPECT_FALSE(parts_.privacyPanel->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PPolices), 1);
  Launch();
  EXPECT_FALSE(parts_.privacyPanel->activeSelf());
}

// --- what the settings menu holds ----------------------------------------------------

TEST_F(SettingsTest, StartAgainClearsThisInstallationsProgressOnlyOnceConfirmed) {
  Start();
  // The stored value alone opens the menu on the next frame, so this test can skip the gate.
  PlayerPrefs::SetInt(keys::ActiveSettings, 1);
  Frame();
  const std::string picture = "http://127.0.0.1:8765/media/pictures/cards/3.png";
  auto seed = [&] {
    PlayerPrefs::SetInt(picture, 1);                       // a done mark
    PlayerPrefs::SetInt(keys::SnakeGameBestScore, 120);    // a best score
    PlayerPrefs::SetString(keys::LinkLettre, "007");       // the letter last chosen
  };
  seed();
  PlayerPrefs::SetString(keys::PlayerIDLumd, "42");
  PlayerPrefs::SetInt(keys::PPolices, 1);
  PlayerPrefs::SetFloat(keys::AudioVolume, 0.6f);
  PlayerPrefs::SetFloat(keys::FXSoundVolume, 0.5f);
  // The same address is a key above and a value here; only the key may go.
  PlayerPrefs::SetString(keys::Drawurl, picture);  // an address kept as text is not a mark
  Transform* menu = parts_.settingsMenu->transform();
  auto button = [&](Transform* root, const char* path) { return root->Find(path)->gameObject()->GetComponent<Button>(); };
  GameObject* confirm = menu->parent()->Find("StartAgainConfirm")->gameObject();
  ASSERT_NE(confirm, nullptr);

  Tap(button(menu, "Panel/StartAgain"));
  Frame();
  EXPECT_TRUE(confirm->activeSelf()) << "asked first";
  EXPECT_TRUE(PlayerPrefs::HasKey(picture));
  Tap(button(confirm->transform(), "Panel/No"));
  Frame();
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_TRUE(PlayerPrefs::HasKey(picture)) << "\"no\" keeps everything";

  Tap(button(menu, "Panel/StartAgain"));
  Frame();
  Tap(button(confirm->transform(), "Panel/Yes"));
  Frame();
  EXPECT_FALSE(confirm->activeSelf());
  // Active in the hierarchy, not just itself: the message counts only if the menu around it is
  // still showing.
  EXPECT_TRUE(menu->Find("Panel/Done")->gameObject()->activeInHierarchy()) << "it says it was done";
  for (const std::string& k : {picture, std::string(keys::SnakeGameBestScore), std::string(keys::LinkLettre)})
    EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
  EXPECT_EQ(PlayerPrefs::GetString(keys::PlayerIDLumd), "42");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PPolices), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::AudioVolume), 0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::FXSoundVolume), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString(keys::Drawurl), picture);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ActiveSettings), 1) << "the menu stays open";
}

TEST_F(SettingsTest, TheGamesSoundsFollowTheirSliderAndMuteToggle) {
  Start();
  AudioManager* player = AudioManager::instance();
  ASSERT_NE(player, nullptr);
  PlayerPrefs::SetInt(keys::ActiveSettings, 1);
  Frame();
  Transform* row = parts_.settingsMenu->transform()->Find("Panel/GameSounds");
  ASSERT_NE(row, nullptr);
  auto* slider = row->Find("VolSla")->gameObject()->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value.get(), 1.0f) << "full by default";
  slider->value = 0.4f;
  Frame();
  // Read with a default of 1, so a slider that stored nothing would give 1 and fail here.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::FXSoundVolume, 1), 0.4f);
  EXPECT_FLOAT_EQ(player->volume, 0.4f);
  // MuteOff is the button shown while the sound is on; tapping it mutes and brings up MuteOn.
  Tap(row->Find("MuteOff")->gameObject()->GetComponent<Button>());
  Frame();
  EXPECT_FLOAT_EQ(player->volume, 0.0f);
  EXPECT_TRUE(row->Find("MuteOn")->gameObject()->activeSelf());
  Tap(row->Find("MuteOn")->gameObject()->GetComponent<Button>());
  Frame();
  // Unmuting returns to the slider's 0.4, not to full volume.
  EXPECT_FLOAT_EQ(player->volume, 0.4f);
  EXPECT_EQ(slider->direction, Slider::Direction::RightToLeft);
}

}  // namespace
}  // namespace lumo::shell
