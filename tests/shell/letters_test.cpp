// The letter browser: the grid's buttons, the letter page's header and its name
// download (a real MP3 served on loopback), the tracing path with its progress
// slider and completion sound, the letter table's two views, and the snake's
// letter food.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/letters/Letters.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::LoopbackServer;
using testing::ShellTest;
using testing::SoundCount;

// The length test must come first: with a tail longer than the string, the unsigned subtraction
// would wrap round and compare would throw. An empty tail matches any string.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// --- letter grid ------------------------------------------------------------------------

class LetterGridTest : public ShellTest {
 protected:
  // Builds a small grid that covers the edges of the list. The letters split into five items,
  // indices 0 to 4, the last one empty. The buttons use 0 and 1 (letters), 4 (the empty item), 5
  // (one past the end) and -1 (before the start). Each object's name is its index plus one in
  // three digits, so index 4 is "005".
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::Register("Hourouf", [] {
      auto* letters = GameObject::Create("LettreManager")->AddComponent<LettreManager>();
      letters->Lettre = "ا,ب,ت,ث,";  // the trailing "," leaves an empty last item
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      const int indices[] = {0, 1, 4, 5, -1};
      const char* codes[] = {"001", "002", "005", "006", "000"};
      for (int i = 0; i < 5; ++i) {
        GameObject* b = CreateUIObject(codes[i], canvas->transform());
        auto* button = b->AddComponent<ButtonLettre>();
        button->Indx = indices[i];
        button->Lettre = CreateUIObject("Label", b->transform())->AddComponent<Text>();
        // A marker text: if it is still there later, the button did not touch its label.
        button->Lettre->text = "authored";
      }
    });
    // Empty, but it has to be registered so that a click can load it and the test can see the
    // change in the active scene's name.
    SceneManager::Register("MainScene", [] {});
  }
  static ButtonLettre* ButtonNamed(const std::string& code) {
    for (ButtonLettre* b : FindObjectsOfType<ButtonLettre>())
      if (b->gameObject()->name == code) return b;
    return nullptr;
  }
};

// "005" points at the empty last item, which is inside the list, so its label is overwritten with
// nothing. "006" and "000" are outside and keep their marker. All five still take their code from
// the object's name.
TEST_F(LetterGridTest, ButtonsShowTheirLetterAndCarryTheirCode) {
  Enter("Hourouf");
  Frame();
  auto* letters = FindObjectOfType<LettreManager>();
  EXPECT_EQ(letters->LettreList, (std::vector<std::string>{"ا", "ب", "ت", "ث", ""}));
  struct Case {
    const char* code;
    const char* label;
  };
  const Case cases[] = {{"001", "ا"}, {"002", "ب"}, {"005", ""}, {"006", "authored"}, {"000", "authored"}};
  for (const Case& c : cases) {
    ButtonLettre* b = ButtonNamed(c.code);
    ASSERT_NE(b, nullptr) << c.code;
    EXPECT_EQ(b->Lettre->text, c.label) << c.code;
    EXPECT_EQ(b->LettreLink, c.code);
  }
  ButtonNamed("002")->BtnClik();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainScene");
  EXPECT_EQ(PlayerPrefs::GetString(keys::LinkLettre), "002");
  EXPECT_EQ(PlayerPrefs::GetString(keys::LettreHeader), "ب");
}

// The preferences are filled beforehand with a third letter, which neither button stands for. A
// click that wrote or cleared them, or that loaded the main scene, would therefore show.
TEST_F(LetterGridTest, ButtonOutsideTheListDoesNothing) {
  PlayerPrefs::SetString(keys::LinkLettre, "003");
  PlayerPrefs::SetString(keys::LettreHeader, "ت");
  Enter("Hourouf");
  Frame();
  for (const char* code : {"006", "000"}) {
    ButtonNamed(code)->BtnClik();
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Hourouf") << code;
    EXPECT_EQ(PlayerPrefs::GetString(keys::LinkLettre), "003") << code;
    EXPECT_EQ(PlayerPrefs::GetString(keys::LettreHeader), "ت") << code;
  }
}

// --- letter page header ------------------------------------------------------------------

TEST_F(ShellTest, HeaderBuildsTheNameAddressFromTheCode) {
  struct Case {
    const char* code;  // null: "LinkLettre" was never written
    bool built;
    const char* tail;  // of `Url`
    int number;
  };
  // The code is read as a decimal number and its leading zeros are dropped: "007" gives 7, and
  // "010" gives 10, not the octal 8. The whole string must be a number, so "7.0" is refused
  // although it begins with a digit.
  const Case cases[] = {
      {"007", true, "/media/sounds/letters_name/7.mp3", 7},
      {"028", true, "/media/sounds/letters_name/28.mp3", 28},
      {"010", true, "/media/sounds/letters_name/10.mp3", 10},
      {"7", true, "/media/sounds/letters_name/7.mp3", 7},
      {"abc", false, "", 0},
      {"7.0", false, "", 0},
      {"", false, "", 0},
      {nullptr, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code ? c.code : "(missing)");
    // The cases share one test body, so world, preferences and sound log are emptied each time; a
    // code left from the case before would hide the missing one.
    World::Get().Reset();
    PlayerPrefs::DeleteAll();
    AudioLog::Clear();
    SoundPlayer({"007", "028", "010", "7", "abc", "7.0"});
    if (c.code) PlayerPrefs::SetString(keys::LinkLettre, c.code);
    PlayerPrefs::SetString(keys::LettreHeader, "ث");
    // The header gets its label and the "؟" before its set-up runs, which happens by the end of
    // EndBuild: the checks below follow without a frame between and already expect "ث" in place of
    // the mark.
    World::Get().BeginBuild();
    GameObject* go = GameObject::Create("Header");
    go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* header = go->AddComponent<hederScript>();
    header->Lettre = CreateUIObject("Letter")->AddComponent<Text>();
    header->Lettre->text = "؟";
    World::Get().EndBuild();

    EXPECT_EQ(header->CurrentLettre, c.code ? c.code : "");
    // An empty or missing code has no clip to ask for. The other codes are played as stored, even
    // "abc", which then fails to become a number.
    if (c.code && *c.code) {
      EXPECT_EQ(SoundCount(c.code), 1) << "the letter's clip is asked for first";
    }
    EXPECT_EQ(header->LettreNbr, c.number);
    if (c.built) {
      EXPECT_EQ(header->Url, content::ContentUrl(content::kLetterNamePath) + std::to_string(c.number) + ".mp3");
      EXPECT_TRUE(EndsWith(header->Url, c.tail)) << header->Url;
      EXPECT_EQ(header->Lettre->text, "ث");
      EXPECT_EQ(header->audioSource.get(), go->GetComponent<AudioSource>());
      // The code itself is kept as stored for the letter-keyed game codes.
      EXPECT_EQ(content::LetterKeyed("BaloonGame"), std::string("BaloonGame") + c.code);
    } else {
      EXPECT_FALSE(EndsWith(header->Url, ".mp3")) << "no name address: " << header->Url;
      EXPECT_EQ(header->Lettre->text, "؟") << "the set-up stopped before the header text";
      // Playing after a set-up that stopped early must be harmless: no coroutine may start, as
      // there is no address to fetch.
      header->playLettreSound();
      Frame();
      EXPECT_EQ(header->runningCoroutines(), 0) << "nothing to download";
    }
  }
}

// Serves a real MP3 for letter 7 and a web page in place of the sound for letter 9. Other numbers
// have no route and get a 404.
class LetterNameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const auto mp3 = tmp() / "7.mp3";
    // SoX makes the file from no input (-n): a mono sine tone of 440 Hz lasting 0.3 seconds. If
    // the command fails, the ASSERT below ends the set-up and GoogleTest skips the test body.
    const std::string cmd = std::string(LUMO_SOX) + " -n -r 22050 -c 1 '" + mp3.string() + "' synth 0.3 sine 440";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(mp3, std::ios::binary);
    mp3_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_GT(mp3_.size(), 100u);
    // The handler reads mp3_ on the server's thread, so the bytes are loaded before Start and not
    // changed afterwards.
    server_.http().Get("/media/sounds/letters_name/7.mp3", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(mp3_, "audio/mpeg");
    });
    server_.http().Get("/media/sounds/letters_name/9.mp3", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not a sound</html>", "text/html");
    });
    server_.Start();
  }
  void TearDown() override {
    ShellTest::TearDown();
    // Stopped here and not left to the destructor: members are destroyed in reverse order, so
    // mp3_, which the handler reads, would go before server_ had joined its thread.
    server_.Stop();
  }
  hederScript* Header(const std::string& code) {
    // The header asks the sound player for the letter's own clip first, so the player is given one
    // under that code. The preference is stored before the component is added, because the set-up
    // reads it.
    SoundPlayer({code.c_str()});
    PlayerPrefs::SetString(keys::LinkLettre, code);
    GameObject* go = GameObject::Create("Header");
    go->AddComponent<AudioSource>()->playOnAwake = false;
    return go->AddComponent<hederScript>();
  }
  // Counts starts of the audio source on the named object. The letter's own clip goes through the
  // sound player and is logged as "Sound", so it is not counted here.
  int Played(const std::string& source) {
    int n = 0;
    for (const AudioLogEntry& e : AudioLog::Entries())
      if (e.kind == "Play" && e.source == source) ++n;
    return n;
  }
  LoopbackServer server_;
  std::string mp3_;
};

TEST_F(LetterNameTest, NameIsDownloadedAndPlayed) {
  // Set before the header is made, since the header builds its address from this setting during
  // its set-up.
  Settings::Override("LUMO_CONTENT_URL", server_.base());
  hederScript* header = Header("007");
  header->playLettreSound();
  // The coroutine ends after a failure as well as after a success, so this wait proves nothing by
  // itself; the clip and the play count tell which it was.
  ASSERT_TRUE(FramesUntil([&] { return header->runningCoroutines() == 0; }));
  ASSERT_NE(header->myClip, nullptr);
  // The tone lasts 0.3 seconds; the lower bound leaves room for what MP3 encoding does to the
  // exact length.
  EXPECT_GT(header->myClip->length(), 0.2f);
  EXPECT_EQ(header->audioSource->clip, header->myClip);
  EXPECT_EQ(Played("Header"), 1);
}

// Three ways to fail: "009" is answered with success but the body is no sound, "011" gets a 404,
// and "007" would work if its server were reached. In all three the clip must stay null and the
// source silent.
TEST_F(LetterNameTest, FailedDownloadIsLoggedAndPlaysNothing) {
  struct Case {
    const char* code;
    bool serverUp;
  };
  const Case cases[] = {{"009", true}, {"011", true}, {"007", false}};  // not a sound, missing, server down
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    World::Get().Reset();
    Log::Clear();
    AudioLog::Clear();
    Settings::Override("LUMO_CONTENT_URL", c.serverUp ? server_.base() : testing::DeadAddress());
    hederScript* header = Header(c.code);
    header->playLettreSound();
    ASSERT_TRUE(FramesUntil([&] { return header->runningCoroutines() == 0; }));
    EXPECT_EQ(header->myClip, nullptr);
    EXPECT_EQ(Played("Header"), 0);
    bool logged = false;
    // A line of any level other than Info counts. The log was cleared for this case, so a line
    // from the case before cannot satisfy the check.
    for (const LogLine& l : Log::Lines()) logged = logged || l.level != LogLevel::Info;
    EXPECT_TRUE(logged) << "the failure is logged";
  }
}

// --- tracing path -------------------------------------------------------------------------------

TEST_F(ShellTest, TracingPathFillsTheSliderAndCompletesOnce) {
  // 12 and 28 steps of 1/n add up to a hair under 1 in float.
  for (int n : {1, 4, 7, 12, 28}) {
    SCOPED_TRACE(::testing::Message() << n << " waypoints");
    World::Get().Reset();
    AudioLog::Clear();
    SoundPlayer({"click", "level-completed", "ب"});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* slider = CreateUIObject("Progress", canvas->transform())->AddComponent<Slider>();
    auto* complete = slider->gameObject()->AddComponent<LettreComplete>();
    // This name selects the voice clip that follows the jingle; the sound player above holds a
    // clip of the same name.
    complete->characterName = "ب";
    GameObject* nextPart = GameObject::Create("NextPart");
    nextPart->SetActive(false);
    auto* shower = slider->gameObject()->AddComponent<shownextpart>();
    shower->NextPart = nextPart;
    auto* path = GameObject::Create("Path")->AddComponent<WaypointManager>();
    path->mSlider = slider;
    std::vector<OnWaypointClicked*> points;
    for (int i = 0; i < n; ++i) {
      GameObject* w = GameObject::Create("Waypoint" + std::to_string(i));
      // The waypoints start hidden, so the one found showing after the first frame was switched on
      // by the path itself. The order in which they are added to the list is the order of tracing.
      w->SetActive(false);
      auto* p = w->AddComponent<OnWaypointClicked>();
      p->way = path;
      path->waypoits.push_back(w);
      points.push_back(p);
    }
    Frame();
    // Each waypoint is worth an equal share of the slider: with 4 of them, 0.25.
    EXPECT_FLOAT_EQ(path->Purcentage, 1.0f / n);
    for (int k = 0; k < n; ++k) {
      // Checked before every step: one waypoint shows at a time, and neither the jingle nor the
      // next part may come before the last one is reached.
      for (int i = 0; i < n; ++i) ASSERT_EQ(points[i]->gameObject()->activeSelf(), i == k) << "only the next waypoint shows";
      EXPECT_EQ(SoundCount("level-completed"), 0);
      EXPECT_FALSE(nextPart->activeSelf());
      PointerEventData finger;  // sliding along the path
      finger.position = {50.0f * static_cast<float>(k), 0};
      points[k]->OnPointerEnter(finger);
      Frame();
      // The steps in between may carry a rounding error, but the last must be exactly 1, because
      // completion does not fire for anything less. A plain sum of shares for 28 waypoints would
      // stop just short and the letter would never complete.
      if (k + 1 < n)
        EXPECT_NEAR(slider->value.get(), static_cast<float>(k + 1) / n, 1e-5f);
      else
        EXPECT_EQ(slider->value.get(), 1.0f) << "the last step lands on the end";
    }
    EXPECT_EQ(SoundCount("click"), n);
    for (OnWaypointClicked* p : points) EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(nextPart->activeSelf());

    // The completion: once, at 0.2; the letter's voice 1 s later.
    EXPECT_EQ(SoundCount("level-completed"), 1);
    EXPECT_FLOAT_EQ(AudioLog::Last("level-completed")->volume, 0.2f);
    EXPECT_TRUE(complete->Completed);
    // The two waits bracket the delay of 1 second: nothing is heard after 0.9 seconds, and the
    // voice has started by 1.1.
    RunFor(0.9f);
    EXPECT_EQ(SoundCount("ب"), 0);
    RunFor(0.2f);
    EXPECT_EQ(SoundCount("ب"), 1);
    path->nextwaypoint();  // past the end: nothing changes
    // Longer than the delay of the voice, so a second completion would have had time to play both
    // of its sounds. The index must also stay at n and not go on to n + 1.
    RunFor(1.5f);
    EXPECT_EQ(path->indx, n);
    EXPECT_EQ(slider->value.get(), 1.0f);
    EXPECT_EQ(SoundCount("level-completed"), 1);
    EXPECT_EQ(SoundCount("ب"), 1);
  }
}

// No character name is set here. The slider first stops at 0.999, which must not count as done,
// and then goes to 1.
TEST_F(ShellTest, CompletionWithoutAVoiceOnlyPlaysTheJingle) {
  SoundPlayer({"level-completed"});
  auto* slider = CreateUIObject("Progress")->AddComponent<Slider>();
  auto* complete = slider->gameObject()->AddComponent<LettreComplete>();
  Frame();
  slider->value = 0.999f;
  RunFor(0.1f);
  EXPECT_EQ(SoundCount("level-completed"), 0) << "exactly 1 is complete";
  slider->value = 1.0f;
  // Runs well past the 1 second after which a voice would be heard, so the single log entry below
  // shows that none was started.
  RunFor(2.0f);
  EXPECT_EQ(SoundCount("level-completed"), 1);
  EXPECT_EQ(AudioLog::Entries().size(), 1u) << "no voice clip without a name";
  EXPECT_TRUE(complete->Completed);
}

// --- letter table ---------------------------------------------------------------------------------

class LetterTableTest : public ShellTest {
 protected:
  // Three letters of three parts each. Letters and parts start hidden, so what a test finds
  // showing was switched on by the scripts.
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::Register("Khati", [] {
      GameObject* table = GameObject::Create("TablePanel");
      GameObject* one = GameObject::Create("LettrePanel");
      auto* scripts = GameObject::Create("Table")->AddComponent<LettreScripts>();
      scripts->TablePanel = table;
      scripts->lettrePanel = one;
      for (int l = 1; l <= 3; ++l) {
        GameObject* letter = GameObject::Create("Letter" + std::to_string(l), one->transform());
        letter->SetActive(false);
        auto* cm = letter->AddComponent<CharacterManager>();
        // Letters are numbered from 1 here, while the Lettres list they are added to is indexed
        // from 0.
        cm->LettreCount = l;
        for (int p = 0; p < 3; ++p) {
          GameObject* part = GameObject::Create("Part" + std::to_string(p), letter->transform());
          part->SetActive(false);
          cm->LettreParts.push_back(part);
        }
        scripts->Lettres.push_back(letter);
      }
      GameObject::Create("Menu")->AddComponent<menuScript>();
    });
  }
  static LettreScripts* Scripts() { return FindObjectOfType<LettreScripts>(); }
  // Takes the letter's number, from 1, and turns it into a list index. The search is made afresh
  // on each call, so no pointer is held across the menu calls that set the scene anew.
  static CharacterManager* Letter(int l) {
    return Scripts()->Lettres[l - 1]->GetComponent<CharacterManager>();
  }
  // Which letter is shown and which of its parts.
  static void ExpectSingleLetter(int shown, std::vector<bool> parts) {
    // The flags in parts are given in part order, one for each of the three parts. The other
    // letters must be hidden, not merely the wanted one shown.
    LettreScripts* s = Scripts();
    EXPECT_FALSE(s->TablePanel->activeSelf());
    EXPECT_TRUE(s->lettrePanel->activeSelf());
    for (int l = 1; l <= 3; ++l) EXPECT_EQ(s->Lettres[l - 1]->activeSelf(), l == shown) << "letter " << l;
    CharacterManager* cm = Letter(shown);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(cm->LettreParts[p]->activeSelf(), parts[p]) << "part " << p;
  }
  static void ExpectTable() {
    EXPECT_TRUE(Scripts()->TablePanel->activeSelf());
    EXPECT_FALSE(Scripts()->lettrePanel->activeSelf());
  }
};

// Two preferences carry the view across a menu call: Rest says whether a single letter (1) or the
// table (0) is shown, and LettreInt says which letter.
TEST_F(LetterTableTest, ResetShowsTheSameLetterFromItsFirstPartAndRestShowsTheTable) {
  Enter("Khati");
  Frame();
  ExpectTable();

  Scripts()->showlettre(2);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::LettreInt), 2);
  ExpectSingleLetter(2, {true, false, false});
  Letter(2)->nextpart();
  Letter(2)->nextpart();
  // Moving on adds a part without hiding the earlier ones, so after two steps all three show. A
  // further step leaves the index at 2, the last valid one.
  ExpectSingleLetter(2, {true, true, true});
  Letter(2)->nextpart();  // no fourth part
  EXPECT_EQ(Letter(2)->indx, 2);

  // Letter 2 is not named again: it comes back from the preference stored by showlettre, with its
  // parts and index at the beginning.
  FindObjectOfType<menuScript>()->ResetCharaters();
  Frame();
  Frame();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Rest), 1);
  ExpectSingleLetter(2, {true, false, false});
  EXPECT_EQ(Letter(2)->indx, 0);

  FindObjectOfType<menuScript>()->rest();
  Frame();
  Frame();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Rest, -1), 0);
  ExpectTable();
  // Asking for the table while it is already showing changes nothing.
  Scripts()->showTable();
  ExpectTable();
}

TEST_F(ShellTest, TheLetterTableBuildsOnlyTheLetterBeingTraced) {
  SceneManager::Register("Khati", [] { BuildLetterTable(); });
  PlayerPrefs::SetInt(keys::Rest, 1);  // straight to one letter, as "Again" does
  PlayerPrefs::SetInt(keys::LettreInt, 7);
  // Taken before the scene is entered, so that only the growth counts. The limit below is one
  // picture's size at four bytes a pixel, 640 x 640 x 4 = 1,638,400 bytes; since the growth must
  // be less than that, even one such picture in memory would fail.
  const int64_t before = Texture2D::residentBytes();
  Enter("Khati");
  Frame();
  Transform* panel = GameObject::Find("Canvas/lettrePanel")->transform();
  ASSERT_EQ(panel->childCount(), 28 + 3);  // the letters, then "again", the table and back
  for (int l = 1; l <= 28; ++l) {
    // Letters are named with three digits, so letter 7 is "L007". The object is there for all 28,
    // but those not shown are empty holders without children.
    Transform* letter = panel->Find("L" + content::D3(l));
    ASSERT_TRUE(letter) << l;
    if (l == 7) {
      EXPECT_TRUE(letter->gameObject()->activeSelf());
      ASSERT_TRUE(letter->Find("Box/W0")) << "the shown letter has its waypoints";
      EXPECT_TRUE(letter->Find("Box/Part0")->gameObject()->activeSelf());
      EXPECT_TRUE(letter->Find("Progress"));
    } else {
      EXPECT_EQ(letter->childCount(), 0) << "letter " << l << " was built without being shown";
    }
  }
  // Its part pictures are made when drawn: none sits in memory yet (640 x 640 each).
  EXPECT_LT(Texture2D::residentBytes() - before, 640 * 640 * 4);
  // Another letter, from the table: built then, and the first stays as it was.
  FindObjectOfType<LettreScripts>()->showlettre(3);
  // Read without a frame in between, so showlettre must have built the letter before it returned.
  // Letter 7 is hidden but still in the panel.
  EXPECT_TRUE(panel->Find("L003/Box/W0"));
  EXPECT_FALSE(panel->Find("L007")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace lumo::shell
