// The result panels as one table: bands and texts as the child sees them,
// when the grade is taken, the time scale, the way out, and every letter
// panel's report as the real content server stores it.
#include <regex>

#include "content/Keys.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/common/panel/PanelView.h"
#include "shell/common/Widgets.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::Band;
using games::BuildPanelView;
using games::MakePanelRoot;
using games::PanelRow;
using games::Report;
using games::ReportLayout;
using games::ReportSent;
using games::ResultPanel;
using games::StarsFor;
using games::kOriginFieldNames;
using games::kReportFieldNames;
namespace bands = games::bands;
namespace layouts = games::layouts;

namespace {

using testing::ContentServer;
using testing::LettersTest;
using testing::AnswerRowNamed;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;
using testing::json;
using shell::testing::SoundCount;

// Fourteen letters, matching the `% 14` in Play and in the report test, which rebuilds the
// expected answer list by the same rule. A change in their number must be made in both places, or
// the index runs past the end or skips letters.
const char* const kLetters[] = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص"};

// Fixture for the panel tests. Make builds a scene with one panel and all trackers, Play drives
// the panel's own tracker to the end of its game, and StarsShown and TextShown read back what the
// panel then displays. Time has to run between Play and the reading, because the grade appears
// only after a delay.
class PanelTest : public LettersTest {
 protected:
  // Plain pointers into the scene built last. The next Make or a reload of the scene leaves an
  // older copy dangling, so take what you need from it first.
  struct Game {
    ResultPanel* panel = nullptr;
    LetterTracker* tracker = nullptr;  // the tracker the panel should read
    std::vector<LetterTracker*> all;
  };

  // A scene holding every game's tracker (each with a different tally, so a
  // panel that reads another game's tracker shows it) and the panel of `row`,
  // handed its own game's tracker as the game scene hands it. The scene's
  // build runs again when a panel plays the game again, after Make has
  // returned: it keeps copies of what it reads and writes into the fixture.
  Game Make(const PanelRow& row) {
    // The world and the sound log are emptied for each panel, so tests that call Make in a loop
    // find one panel at a time and count only its own sounds.
    World::Get().Reset();
    AudioLog::Clear();
    const LetterGame* game = GameOf(&row);
    // EXPECT and not ASSERT, because googletest's fatal checks need a function returning void. For
    // a row without a game `own` stays empty, no tracker matches it and g.tracker stays null.
    EXPECT_TRUE(game) << row.name << " is the panel of no game";
    const std::string own = game ? game->tracker.name : "";
    const PanelRow* panelRow = &row;  // the catalogue's own row, which outlives the scene
    EnterScene("PanelScene", [this, panelRow, own] {
      const PanelRow& row = *panelRow;
      Game& g = built_;
      // Emptied first, as the build can run again for the same fixture. Otherwise `all` would keep
      // the pointers of the scene before and list the trackers twice.
      g = Game{};
      SoundPlayer({"happy-kids", "True answer", "Click", "جيد", "رائع", "سنحاول من جديد"});
      Transform* canvas = shell::ui::MakeCanvas("Canvas")->transform();
      GameObject* root = MakePanelRoot(canvas, row.name);
      g.panel = AddLetterPanel(*root, row);
      BuildPanelView(root, *g.panel);
      auto* clock = GameObject::Create("Clock")->AddComponent<TextMesh>();
      g.panel->timer = clock;
      for (const TrackerRow& t : TrackerRows()) {
        LetterTracker* tracker = t.Add(*GameObject::Create(t.name));
        tracker->GlobalTimer = clock;
        // Only the picture trackers take this list: twelve file names parted by the Arabic comma.
        if (auto* pictures = dynamic_cast<PictureTracker*>(tracker)) pictures->Urlss = "1.mp3،2.mp3،3.mp3،4.mp3،5.mp3،6.mp3،7.mp3،8.mp3،9.mp3،10.mp3،11.mp3،12.mp3";
        // Only the panel's own tracker learns which panel to open. The others are there to be read
        // by mistake, never to open it.
        if (own == t.name) {
          tracker->FinalPnl = root;
          g.tracker = tracker;
        }
        g.all.push_back(tracker);
      }
      // This has to follow the loop, which is where g.tracker is found. Panels of another type
      // have no tracker to hand over and are left alone.
      if (auto* letterPanel = dynamic_cast<LetterPanel*>(g.panel)) letterPanel->arabicCharacter = g.tracker;
    });
    Frame();
    return built_;
  }
  Game built_;

  // Ends the game with `right` right answers out of the game's length.
  static void Play(LetterTracker& t, int right) {
    // The right answers come first and the wrong ones fill the rest: with a length of 12 and
    // `right` 9, turns 0 to 8 are right and 9 to 11 wrong. A `right` above the length counts only
    // as far as the length.
    const int length = t.GameLength();
    for (int i = 0; i < length; ++i) {
      // PlayerResponse takes no argument, so the answer must be in currentResponse before the
      // call.
      t.currentResponse = kLetters[i % 14];
      t.PlayerResponse();
      t.IncreasePlayerResponse();
      if (i < right)
        t.IncreaseRightresp();
      else
        t.IncreaseBadresp();
    }
  }

  // Counts the stars by their own active flag, whatever their parents' state, and takes a missing
  // star object as not shown.
  static int StarsShown(const ResultPanel& p) {
    int n = 0;
    for (GameObject* s : {p.Star1.get(), p.Star2.get(), p.Star3.get()}) n += s && s->activeSelf();
    return n;
  }
  // Joins every visible text, so two at once give a string such as "try again good " that matches
  // no case. The space at the end is part of the expected values, and an empty string means that
  // no text shows.
  static std::string TextShown(const ResultPanel& p) {
    std::string shown;
    if (p.TryAgainText->activeSelf()) shown += "try again ";
    if (p.Good->activeSelf()) shown += "good ";
    if (p.Perfect->activeSelf()) shown += "perfect ";
    return shown;
  }
};

TEST_F(PanelTest, BandsGiveStarsOneAfterAnotherAndExactlyOneText) {
  struct Case {
    const char* panel;
    int right;
    int stars;
    const char* text;
  };
  // The counts sit on both sides of the band edges: for the bird game 5 gives no star, 6 and 8
  // one, 9 and 11 two, 12 three. The rabbit panel shows a text only for no star, hence its empty
  // strings.
  const Case cases[] = {
      {"FinalPanelBird", 5, 0, "try again "}, {"FinalPanelBird", 6, 1, "try again "},
      {"FinalPanelBird", 8, 1, "try again "}, {"FinalPanelBird", 9, 2, "good "},
      {"FinalPanelBird", 11, 2, "good "},     {"FinalPanelBird", 12, 3, "perfect "},
      {"FinalPanelSuper", 10, 0, "try again "}, {"FinalPanelSuper", 11, 1, "try again "},
      {"FinalPanelSuper", 17, 1, "try again "}, {"FinalPanelSuper", 18, 2, "good "},
      {"FinalPanelSuper", 22, 2, "good "},      {"FinalPanelSuper", 23, 3, "perfect "},
      {"FinalPanelRabbit", 0, 0, "try again "}, {"FinalPanelRabbit", 1, 1, ""},
      {"FinalPanelRabbit", 5, 2, ""},           {"FinalPanelRabbit", 6, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.panel) + " with " + std::to_string(c.right) + " right");
    Game g = Make(LetterPanelRowNamed(c.panel));
    Play(*g.tracker, c.right);
    Frame();
    ASSERT_TRUE(g.panel->gameObject()->activeSelf()) << "the tracker opens its panel";
    // Together the three waits look 0.45 s, 0.55 s and 1.55 s after the panel opened: just before
    // the grade, just after it, and when the last star must be out.
    RunReal(0.45f);
    EXPECT_EQ(StarsShown(*g.panel), 0) << "the grade comes 0.5 s after the panel opened";
    RunReal(0.1f);
    // The minimum gives 0 for a game without stars and 1 for any other, as the further stars
    // follow later.
    EXPECT_EQ(StarsShown(*g.panel), std::min(c.stars, 1)) << "the first star at once";
    EXPECT_EQ(TextShown(*g.panel), c.text);
    RunReal(1.0f);
    EXPECT_EQ(StarsShown(*g.panel), c.stars);
    EXPECT_EQ(g.panel->StarsNbr, c.stars);
    // Expected once for every case, so the sound does not depend on the number of stars.
    EXPECT_EQ(SoundCount("happy-kids"), 1);
  }
}

TEST_F(PanelTest, BandsOfTheOtherGamesAndCountsInNoBand) {
  struct Case {
    std::span<const Band> bands;
    int count, stars;
  };
  // A count in no band gives -1, which is not the same as 0 stars: for the snake 20 gives 0 and 30
  // gives 1, but 25 lies in a gap. For cards, jigsaw and train the smaller count earns more stars.
  const Case cases[] = {
      {bands::kSnake, 20, 0},  {bands::kSnake, 25, -1}, {bands::kSnake, 30, 1}, {bands::kSnake, 110, -1},
      {bands::kSnake, 111, 3}, {bands::kCards, 0, 3},   {bands::kCards, 1, 3},  {bands::kCards, 5, 1},
      {bands::kJigsaw, 0, 3},  {bands::kJigsaw, 2, 2},  {bands::kJigsaw, 3, 1}, {bands::kTrain, 1, 2},
      {bands::kTrain, 3, 1},   {bands::kTrain, 4, 0},   {bands::k12Answers, 13, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(StarsFor(c.bands, c.count), c.stars) << c.count;
}

TEST_F(PanelTest, TheGradeIsTakenWhenShownUnlessThePanelGradesWhenItOpens) {
  // Eight right answers lie just below an edge of the bird's bands. The late answer makes nine, so
  // the bird panel, grading when it shows, gives 2 stars, while the bee panel has graded the eight
  // at its opening and stays at 1.
  for (auto [name, stars] : {std::pair{"FinalPanelBird", 2}, std::pair{"FinalPanelBee", 1}}) {
    SCOPED_TRACE(name);
    Game g = Make(LetterPanelRowNamed(name));
    Play(*g.tracker, 8);
    // The panel must open in this frame, before the late answer. Without it both panels would see
    // the answer already counted and the difference would be lost.
    Frame();
    g.tracker->IncreaseRightresp();  // a 13th answer arrives before the grade shows
    RunReal(2);
    EXPECT_EQ(g.panel->StarsNbr, stars);
    EXPECT_EQ(StarsShown(*g.panel), stars);
  }
}

TEST_F(PanelTest, PanelsThatStopTimeGiveItBackWhenTheChildLeaves) {
  // Two bare scenes under the names the panels leave for, so that the name of the active scene
  // tells where each panel went: the bee's to MainMenu, the fish's to MainScene.
  SceneManager::Register("MainMenu", [] { GameObject::Create("Menu"); });
  SceneManager::Register("MainScene", [] { GameObject::Create("LetterPage"); });

  Game bee = Make(LetterPanelRowNamed("FinalPanelBee"));
  Play(*bee.tracker, 12);
  RunReal(1);
  EXPECT_EQ(Time::timeScale, 0) << "the bee game freezes behind its panel";
  bee.panel->GoMainScene();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
  EXPECT_EQ(Time::timeScale, 1);

  // The fishing panel takes its survivors (spawner and music) away before leaving.
  Game fish = Make(LetterPanelRowNamed("FinalPanelFish"));
  GameObject* manager = GameObject::Create("Managers");
  GameObject* music = GameObject::Create("GameMusic");
  // Objects marked this way outlive a scene change. If both Refs are empty afterwards, the panel
  // itself has destroyed them and not the loading of MainScene.
  DontDestroyOnLoad(manager);
  DontDestroyOnLoad(music);
  fish.panel->Manger = manager;
  fish.panel->music = music;
  Ref<GameObject> m(manager), mu(music);
  Play(*fish.tracker, 3);
  RunReal(1);
  EXPECT_EQ(Time::timeScale, 1);
  fish.panel->GoMainScene();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainScene");
  EXPECT_FALSE(m);
  EXPECT_FALSE(mu);
}

TEST_F(PanelTest, PlayAgainLoadsTheGameAgainAndOnlyPanelsSentByHandHaveASendControl) {
  for (const PanelRow& row : LetterPanelRows()) {
    SCOPED_TRACE(row.name);
    Game g = Make(row);
    EXPECT_EQ(g.panel->gameObject()->name, row.name);
    EXPECT_EQ(g.panel->typeName(), row.name);
    EXPECT_NE(g.panel->transform()->Find("Panel/Replay"), nullptr);
    EXPECT_NE(g.panel->transform()->Find("Panel/Home"), nullptr);
    EXPECT_EQ(g.panel->transform()->Find("Panel/Send") != nullptr, row.sent == ReportSent::BySendData);
  }
  Game g = Make(LetterPanelRowNamed("FinalPanelBird"));
  Play(*g.tracker, 12);
  RunReal(1);
  g.panel->ReloadScene();
  // Two frames, so that the scene is loaded and its new tracker has run. From here on `g` points
  // into the scene that is gone, so the checks ask the engine and not `g`.
  Frame();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "PanelScene");
  EXPECT_EQ(Time::timeScale, 1) << "the new tracker sets the game's time going";
  // The build has just added a panel again, so finding none means that it is inactive and the
  // search passes over it.
  EXPECT_FALSE(FindObjectOfType<LetterPanel>()) << "a fresh scene with a hidden panel";
}

// --- reports, as the server receives them --------------------------------------------

class PanelReportTest : public PanelTest {
 protected:
  // One server serves the whole suite and keeps the reports of earlier tests, so each test notes
  // the number of reports first and waits for one more instead of expecting a fixed number.
  static void SetUpTestSuite() {
    server_ = new ContentServer([](const std::filesystem::path&) {});
  }
  static void TearDownTestSuite() { delete server_; }
  // The fatal check skips the test body when the server did not start, instead of letting each
  // wait for a report run out.
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_TRUE(server_->started()) << server_->error();
    UseServer(server_->base());
  }
  static ContentServer* server_;
};
ContentServer* PanelReportTest::server_ = nullptr;

TEST_F(PanelReportTest, EveryLetterPanelSendsItsLayout) {
  // What the reporting server stores for each report layout; A = the answer
  // list, T = the time used, R = the right count, S = the stars, G =
  // "gameCode", I = "studentID".
  const std::vector<std::pair<const ReportLayout*, std::string>> stored = {
      {&layouts::kCar, "GATR.....S"}, {&layouts::kBee, "IGATR....S"}, {&layouts::kPicture, "GIRAT....S"}};
  // The layout each game of the app has always sent (what stored reports and the server rely on).
  const std::map<std::string, std::string> sent = {
      {"FinalPanel", "GATR.....S"},        {"FinalPanelBaloon", "GATR.....S"}, {"FinalPanelSpider", "GATR.....S"},
      {"FinalPanelSuper", "GATR.....S"},   {"FinalPanelWitch", "GATR.....S"},  {"FinalPanelFish", "GATR.....S"},
      {"FinalPanelBee", "IGATR....S"},     {"FinalPanelBird", "IGATR....S"},   {"FinalPanelButter", "IGATR....S"},
      {"FinalPanelFrogGame", "IGATR....S"}, {"FinalPanelParrot", "IGATR....S"}, {"FinalPanelRobinHook", "IGATR....S"},
      {"FinalPanelRabbit", "IGATR....S"},  {"FinalPanelExact", "GIRAT....S"},  {"FinalPanelPaW", "GIRAT....S"},
  };
  std::set<std::string> rows;
  for (const PanelRow& row : LetterPanelRows()) rows.insert(row.name);
  // Every game in `sent` must still have a panel row. The other way round is not asked: a row
  // missing from `sent` passes as long as its layout is in `stored`.
  for (const auto& [name, layout] : sent) EXPECT_TRUE(rows.count(name)) << name << " is no panel row";
  for (const PanelRow& row : LetterPanelRows()) {
    SCOPED_TRACE(row.name);
    PlayerPrefs::SetString(keys::StudentID, "1");
    PlayerPrefs::SetString(keys::GameCode, "999999960");
    PlayerPrefs::SetString(keys::PlayerIDLumd, "4711");
    PlayerPrefs::SetString(keys::LinkLettre, "003");
    Game g = Make(row);
    // Each tracker gets its index as tally, so a panel reading another game's tracker would mostly
    // report another number. The panel's own tracker goes back to 0 below, because Play adds to
    // what is there.
    for (std::size_t i = 0; i < g.all.size(); ++i) g.all[i]->Rightres = static_cast<int>(i);  // others' tallies
    g.tracker->Rightres = 0;
    const int right = g.tracker->GameLength() == 6 ? 4 : 9;
    Play(*g.tracker, right);
    // Read before any time runs after the last answer. Panels that report by themselves do so
    // during the wait below, and a later reading would already include that report.
    const std::size_t before = server_->Reports().size();
    RunReal(1);
    if (row.sent == ReportSent::BySendData) {
      // Panels sent by hand report only when this button is used; the rest need nothing more than
      // the wait above.
      auto* send = g.panel->transform()->Find("Panel/Send")->gameObject()->GetComponent<Button>();
      send->onClick.Invoke();
    }
    json reports;
    // The condition also stores the list it has just read, so after the wait `reports` holds the
    // new report as its last entry.
    ASSERT_TRUE(FramesUntil([&] { return (reports = server_->Reports()).size() == before + 1; }));
    const json& got = reports.back();

    std::string answers;
    // The list has one cell for each slot, even when the game is shorter. Four slots and a length
    // of 2 would give two letters and two empty cells, "ا,ب,,".
    for (int k = 0; k < g.tracker->slots(); ++k) {
      if (k) answers += ",";
      if (k < g.tracker->GameLength()) answers += kLetters[k % 14];
    }
    const std::string stars = std::to_string(StarsFor(row.bands, right));
    std::string layout;
    // Layouts are compared by value, so a row may hold its own copy of one.
    for (const auto& [report, cells] : stored)
      if (*report == row.report) layout = cells;
    ASSERT_FALSE(layout.empty()) << "a report layout this test does not know";
    if (auto it = sent.find(row.name); it != sent.end()) EXPECT_EQ(layout, it->second) << "the layout it has always sent";
    // One character for each of data0 to data9, and a dot means an empty field. "GATR.....S" puts
    // the game code in data0, the answers in data1, the time in data2, the right count in data3
    // and the stars in data9.
    for (int i = 0; i < 10; ++i) {
      std::string want;
      switch (layout[static_cast<std::size_t>(i)]) {
        case 'G': want = "999999960"; break;
        case 'I': want = "1"; break;
        case 'A': want = answers; break;
        // Taken from the panel itself, so this shows only that report and panel agree. The form of
        // the time, two digits on each side of a colon, is checked after the loop.
        case 'T': want = g.panel->TimeUsed; break;
        case 'R': want = std::to_string(right); break;
        case 'S': want = stars; break;
      }
      EXPECT_EQ(got["data" + std::to_string(i)], want) << "data" << i;
    }
    EXPECT_TRUE(std::regex_match(g.panel->TimeUsed, std::regex("\\d\\d:\\d\\d")));
    EXPECT_EQ(got["_token"], "N/A");
    EXPECT_EQ(got["code"], "POST");
    EXPECT_EQ(got["student_id"], "1");
    // Then who played what, and when.
    EXPECT_EQ(got["player_id"], "4711");
    EXPECT_EQ(got["game"], SceneManager::GetActiveScene().name);
    EXPECT_EQ(got["played_on"], "003");
    EXPECT_EQ(got["app_version"], Application::version());
    // The time must carry seconds and a numeric offset such as +02:00; an ending in Z would not
    // match.
    EXPECT_TRUE(std::regex_match(got["ended_at"].get<std::string>(),
                                 std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d")))
        << got["ended_at"];
  }
}

TEST_F(PanelReportTest, TheSendControlShowsThatTheReportWentAndSendsItOnce) {
  Game g = Make(LetterPanelRowNamed("FinalPanelBird"));
  Play(*g.tracker, 9);
  RunReal(1);
  Transform* send = g.panel->transform()->Find("Panel/Send");
  auto* button = send->gameObject()->GetComponent<Button>();
  auto* label = send->Find("Label")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->text, "أرسل");
  EXPECT_FALSE(send->Find("Sent")->gameObject()->activeSelf());
  const std::size_t before = server_->Reports().size();
  button->onClick.Invoke();
  button->onClick.Invoke();  // a second tap sends nothing more
  ASSERT_TRUE(FramesUntil([&] { return server_->Reports().size() == before + 1; }));
  // Leaves time for a second report to arrive. Without this wait the count below could pass before
  // a late one came in.
  RunReal(0.5f);
  EXPECT_EQ(server_->Reports().size(), before + 1);
  EXPECT_EQ(label->text, "أُرسلت");
  EXPECT_TRUE(send->Find("Sent")->gameObject()->activeInHierarchy()) << "the tick";
  EXPECT_FALSE(button->interactable);
}

TEST_F(PanelTest, LumoCheersForTwoAndThreeStarsAndEncouragesBelow) {
  // By the bird's bands 3 gives no star, 7 one, 10 two and 12 three, so the change from
  // encouraging to cheering lies between one and two stars.
  for (auto [right, cheers] : {std::pair{3, false}, std::pair{7, false}, std::pair{10, true}, std::pair{12, true}}) {
    SCOPED_TRACE(right);
    Game g = Make(LetterPanelRowNamed("FinalPanelBird"));
    Play(*g.tracker, right);
    RunReal(1);
    Transform* lumo = g.panel->transform()->Find("Lumo");
    EXPECT_EQ(lumo->Find("Happy")->gameObject()->activeInHierarchy(), cheers);
    // Not equal to `cheers`, so exactly one of the two figures shows in each case.
    EXPECT_NE(lumo->Find("Encouraging")->gameObject()->activeInHierarchy(), cheers);
  }
}

}  // namespace
}  // namespace lumo::letters

namespace lumo::letters {
namespace {

// What a game was played on follows from its panel's report layout: the
// letter for the letter games, the picture for the cards and the jigsaw, the
// story for the story; the thirteen fields stay as the layout makes them.
TEST_F(PanelTest, AReportSaysWhatTheGameWasPlayedOnByItsLayout) {
  // All the sources are filled at once with different values, so a layout that reads the wrong key
  // gives a visibly wrong result and not an empty one.
  PlayerPrefs::SetString(keys::LinkLettre, "005");
  PlayerPrefs::SetString(keys::UrlPhoto, "http://x/media/pictures/cat-3.png");
  PlayerPrefs::SetString(keys::Imagepath, "http://x/media/cards/");
  PlayerPrefs::SetString(keys::UrlStoryName, "story-7");
  PlayerPrefs::SetString(keys::GameCode, "999999960");
  // Static, so that the rows outlive the panels made from them.
  static const PanelRow rows[] = {
      {"Letter", bands::k12Answers, layouts::kBee, ReportSent::BySendData, "MainMenu"},
      {"Card", bands::kCards, layouts::kCard, ReportSent::BySendData, "MainMenu"},
      {"Puzzle", bands::kCards, layouts::kPuzzle, ReportSent::BySendData, "MainMenu"},
      {"Story", bands::kCards, layouts::kStory, ReportSent::BySendData, "MainMenu"},
  };
  const std::map<std::string, std::string> want = {
      {"Letter", "005"}, {"Card", "cat-3.png"}, {"Puzzle", "cat-3.png"}, {"Story", "story-7"}};
  for (const PanelRow& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* go = GameObject::Create(row.name);
    // The panel has no view, tracker or game here: BuildReport is called directly, and what was
    // played on comes from the stored keys alone.
    auto* panel = go->AddComponent<ResultPanel>(row);
    const Report r = panel->BuildReport();
    // For the picture layouts only the last part of the stored address is reported:
    // ".../pictures/cat-3.png" becomes "cat-3.png".
    EXPECT_EQ(r.played_on, want.at(row.name));
    EXPECT_EQ(r.token, "N/A");
    EXPECT_EQ(r.code, "POST");
    // The form: the thirteen fields in their order, then the report id, then ours.
    std::vector<std::string> names;
    const WebForm form = r.ToForm();  // kept: a loop over a temporary's fields would read freed memory
    for (const auto& [name, value] : form.fields()) names.push_back(name);
    std::vector<std::string> order(kReportFieldNames.begin(), kReportFieldNames.end());
    order.push_back("report_id");
    order.insert(order.end(), kOriginFieldNames.begin(), kOriginFieldNames.end());
    // Compares order and number as well as names, so a field added, dropped or moved in the form
    // fails here.
    EXPECT_EQ(names, order);
  }
  // Without a photo the cards' picture is their folder.
  PlayerPrefs::DeleteKey(keys::UrlPhoto);
  GameObject* go = GameObject::Create("Card2");
  // rows[1] is the card row. The folder is reported whole, with its closing slash, and not cut to
  // its last part as the photo is.
  EXPECT_EQ(go->AddComponent<ResultPanel>(rows[1])->BuildReport().played_on, "http://x/media/cards/");
}

}  // namespace
}  // namespace lumo::letters
