// Sharing (the sheet, the chat address and its button) and reviews (the
// switch from a server on loopback, the rating popup, the mascot, the
// address watcher, the update screen's links).
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "services/Panels.h"
#include "services/Reviews.h"
#include "services/ServiceScenes.h"
#include "services/Sharing.h"
#include "shell/common/Widgets.h"
#include "tests/services/ServicesTestSupport.h"

namespace lumo::services {
namespace {

using testing::LoopbackServer;
using testing::ServicesTest;

// --- sharing -------------------------------------------------------------------------------------

TEST_F(ServicesTest, TheShareButtonSharesTheInvitation) {
  // The link in the invitation is the content address plus "/lumoapp", so a fixed content address
  // gives a fixed link to compare with.
  Settings::Override("LUMO_CONTENT_URL", "http://127.0.0.1:1");
  auto* share = GameObject::Create("Share")->AddComponent<ShareScp>();
  share->ShareBtn();
  EXPECT_TRUE(sheet->asked().empty());  // at the end of the frame
  Frame();
  ASSERT_EQ(sheet->asked().size(), 1u);
  EXPECT_EQ(sheet->asked()[0].subject, "عالم لومو");
  EXPECT_EQ(sheet->asked()[0].text, "حمّل تطبيق عالم لومو الآن، عالم لومو أفضل تطبيق تعليمي وترفيهي للأطفال. ");
  EXPECT_EQ(sheet->asked()[0].url, "http://127.0.0.1:1/lumoapp");
  // The sheet was asked in the frame before; the result line and the clipboard are read only after
  // one more frame.
  Frame();
  EXPECT_TRUE(Log::Contains("Share result: Shared, selected app: clipboard"));
  // Text and address are joined with nothing between them. The blank that separates them is the
  // last character of the invitation text itself, so trimming that text would glue the link to the
  // sentence.
  EXPECT_EQ(share::Clipboard::GetText(),
            "حمّل تطبيق عالم لومو الآن، عالم لومو أفضل تطبيق تعليمي وترفيهي للأطفال. http://127.0.0.1:1/lumoapp");

  // The fixture's sheet gives whatever result is set here before the call. When nothing was
  // shared, the logged line has no app name after the colon.
  sheet->answer = share::ShareResult::NotShared;
  share->ShareBtn();
  RunFor(0.1f);
  EXPECT_TRUE(Log::Contains("Share result: NotShared, selected app: "));
}

TEST_F(ServicesTest, TheDesktopSheetAnswersOnceWithTheChoice) {
  InstallPanels();
  share::ShareSheet::Install(std::make_unique<share::StandInShareSheet>());
  std::vector<std::string> answers;
  // The callback runs in a later frame, when a button is pressed, so it writes to a list that
  // outlives the request. The frame at the end comes before the buttons are looked up by path.
  auto ask = [&answers] {
    share::ShareSheet::Get().Share({"عالم لومو", "نص ", "http://x/lumoapp", ""},
                                   [&answers](share::ShareResult r, const std::string& t) {
                                     answers.push_back(std::string(share::ToString(r)) + "/" + t);
                                   });
    Frame();
  };
  ask();
  GameObject* close = GameObject::Find("ShareSheet/Sheet/Panel/Close");
  ASSERT_NE(close, nullptr);
  close->GetComponent<Button>()->onClick.Invoke();
  Frame();
  ask();
  GameObject* copy = GameObject::Find("ShareSheet/Sheet/Panel/Copy");
  ASSERT_NE(copy, nullptr);
  copy->GetComponent<Button>()->onClick.Invoke();
  Frame();
  EXPECT_EQ(answers, (std::vector<std::string>{"NotShared/", "Shared/clipboard"}));
  EXPECT_EQ(share::Clipboard::GetText(), "نص http://x/lumoapp");
  EXPECT_NE(GameObject::Find("ShareNotice/Copied"), nullptr);
  // The notice is present right after the copy and must have removed itself once 2.1 seconds of
  // game time have passed.
  RunFor(2.1f);
  EXPECT_EQ(GameObject::Find("ShareNotice"), nullptr);
}

// Both values are percent-encoded as UTF-8 bytes in upper-case hex, so the letter م becomes
// %D9%85. Letters, digits and - _ . ~ stay as they are. An unencoded & or # in the message would
// end the text parameter early, and a plain + in the phone number is commonly read as a blank,
// hence %2B. A blank is written %20.
TEST(ChatAddress, ValuesAreEncoded) {
  struct Case {
    const char* phone;
    const char* message;
    const char* address;
  } cases[] = {
      {"96170123456", "hello", "https://api.whatsapp.com/send?phone=96170123456&text=hello"},
      {"96170123456", "a&b=c?d #e", "https://api.whatsapp.com/send?phone=96170123456&text=a%26b%3Dc%3Fd%20%23e"},
      {"+961 70", "مرحبا", "https://api.whatsapp.com/send?phone=%2B961%2070&text=%D9%85%D8%B1%D8%AD%D8%A8%D8%A7"},
      {"1", "x-y_z.~", "https://api.whatsapp.com/send?phone=1&text=x-y_z.~"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatAddress(c.phone, c.message), c.address) << c.message;
}

// Follows one button through refusal, start, absence and return. isProcessing is the guard: while
// it is set, further taps start nothing, and it is cleared either when the focus comes back or
// when the grace time runs out.
TEST_F(ServicesTest, TheChatStartsOnceAndOnlyWithTheMessenger) {
  GameObject* go = GameObject::Create("Chat");
  auto* button = go->AddComponent<Button>();
  auto* chat = go->AddComponent<NativeAndroidWhatsappContactDirectShare>();
  chat->shareButton = button;
  chat->PhoneNbr = "96170123456";
  chat->Message = "سلام & أهلا";
  Frame();
  // Not installed: nothing.
  button->onClick.Invoke();
  Frame();
  EXPECT_TRUE(share::SystemApps::started().empty());

  // The messenger stands second, after a comma and a blank, so the entry must be matched without
  // its leading space.
  Settings::Override("LUMO_INSTALLED_APPS", "org.example.reader, com.whatsapp");
  EXPECT_TRUE(chat->CheckIfAppInstalled());
  button->onClick.Invoke();
  button->onClick.Invoke();  // a second tap while the messenger opens
  Frame();
  // Two taps came before this frame, yet one start is recorded: the second tap found the first
  // still being processed.
  ASSERT_EQ(share::SystemApps::started().size(), 1u);
  EXPECT_EQ(share::SystemApps::started()[0].package, "com.whatsapp");
  EXPECT_EQ(share::SystemApps::started()[0].address,
            "https://api.whatsapp.com/send?phone=96170123456&text=%D8%B3%D9%84%D8%A7%D9%85%20%26%20%D8%A3%D9%87%D9%84%D8%A7");
  EXPECT_EQ(Application::lastOpenedUrl(), share::SystemApps::started()[0].address);
  EXPECT_TRUE(chat->isProcessing);
  // Away in the messenger, then back.
  Application::ReportFocus(false);
  // Time alone does not end the start while the focus is away. The tap below therefore adds
  // nothing, and the guard is cleared only after the focus is reported back.
  RunFor(5);
  EXPECT_TRUE(chat->isProcessing);
  button->onClick.Invoke();
  EXPECT_EQ(share::SystemApps::started().size(), 1u);
  Application::ReportFocus(true);
  RunFor(0.1f);
  EXPECT_FALSE(chat->isProcessing);
  // The focus never leaves (a browser behind the app): the start ends by itself.
  button->onClick.Invoke();
  // Runs a little past the grace time so that the check does not sit on its boundary. The total of
  // two starts below also shows that the button worked again after the first start had ended.
  RunFor(NativeAndroidWhatsappContactDirectShare::kFocusGraceSeconds + 0.1f);
  EXPECT_FALSE(chat->isProcessing);
  EXPECT_EQ(share::SystemApps::started().size(), 2u);
}

// --- the review switch ---------------------------------------------------------------------------

struct SwitchCase {
  const char* what;
  int status;          // 0: the server is down
  // Sent as it stands, so a case can hold broken JSON or nothing.
  const char* body;
  int stored;          // "Sendreveiw" after (5 before)
  // The start of the expected log line, not the whole of it, since some messages go on with
  // details that vary.
  const char* line;
  LogLevel level;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to name the parameter in
// its output; without it the struct would be printed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }

class ReviewSwitchTest : public ServicesTest, public ::testing::WithParamInterface<SwitchCase> {};

// The stored switch begins at 5, a value that no answer in the table carries. A 5 at the end
// therefore means that the component left it alone, while 1 or 0 must have come from the server's
// record.
TEST_P(ReviewSwitchTest, KeepsTheSwitch) {
  const SwitchCase& c = GetParam();
  LoopbackServer server;
  // Runs on the server's thread. It holds the case by reference, which is sound because the test
  // parameter outlives the server declared in this body.
  server.http().Get("/App/Get.php", [&c](const httplib::Request& req, httplib::Response& res) {
    EXPECT_EQ(req.get_param_value("game_code"), "AppData-039");
    res.status = c.status;
    res.set_content(c.body, "application/json");
  });
  server.Start();
  // With status 0 the component is sent to an address where nothing listens, so the running server
  // and its handler play no part in that case.
  Settings::Override("LUMO_CONTENT_URL", c.status ? server.base() : shell::testing::DeadAddress());
  PlayerPrefs::SetInt("Sendreveiw", 5);
  GameObject::Create("Switch")->AddComponent<GetReviewFromSrver>();
  // The request ends at no fixed frame, so the test waits for the log line and reads the
  // preference only then. Text and level must match on the same line; rfind with position 0 tests
  // for a prefix.
  ASSERT_TRUE(Until([&c] {
    for (const LogLine& l : Log::Lines())
      if (l.text.rfind(c.line, 0) == 0 && l.level == c.level) return true;
    return false;
  }));
  EXPECT_EQ(PlayerPrefs::GetInt("Sendreveiw", 0), c.stored);
}

// The number may have blanks around it (" 1 " gives 1), but a word, an empty record list, cut-off
// JSON or a failed request keeps the 5. Tests are named by index, as GoogleTest names cannot hold
// the blanks used in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Reviews, ReviewSwitchTest,
    ::testing::Values(
        SwitchCase{"one with spaces", 200, R"({"Gdata":[{"data_id":"1","data_string":" 1 "}]})", 1, "Data saved successfully.", LogLevel::Info},
        SwitchCase{"zero", 200, R"({"Gdata":[{"data_id":"1","data_string":"0"}]})", 0, "Data saved successfully.", LogLevel::Info},
        SwitchCase{"not a number", 200, R"({"Gdata":[{"data_id":"1","data_string":"yes"}]})", 5,
                   "Failed to parse data_string to integer.", LogLevel::Error},
        SwitchCase{"no record", 200, R"({"Gdata":[]})", 5, "No data found.", LogLevel::Error},
        SwitchCase{"not a record list", 200, "[1,2", 5, "Failed to process JSON data: ", LogLevel::Error},
        SwitchCase{"server error", 503, "", 5, "HTTP Error: ", LogLevel::Error},
        SwitchCase{"server down", 0, "", 5, "Error: ", LogLevel::Error}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// --- the rating popup and the mascot ---------------------------------------------------------------

class RatingTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    SceneManager::Register("MainMenuAndro", [] {
      // AddToMainMenu is handed no canvas, yet its objects are later found under "Canvas/", so the
      // canvas is made first and under that name.
      GameObject* canvas = shell::ui::MakeCanvas("Canvas");
      (void)canvas;
      AddToMainMenu();
    });
    Enter("MainMenuAndro");
    Frame();
  }
  // The ASSERT leaves only this helper, not the calling test: a missing object is recorded as a
  // failure and the caller carries on with its next line.
  static void Tap(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<Button>()->onClick.Invoke();
    Frame();
  }
  static Animator* Mood() { return GameObject::Find("Canvas/ReviewMascot")->GetComponent<Animator>(); }
};

// The stars alone choose the mood, while the store needs good stars and the switch together. With
// the switch at 0 and 5 stars the mascot turns happy (1) but no page opens; with the switch at 1
// and 2 stars it turns sad (2) and again no page opens. The cases share one scene, so each relies
// on the one before having closed the popup.
TEST_F(RatingTest, AGoodRatingGoesToTheStoreOnlyWhenTheServerAllows) {
  struct Case {
    int allowed;
    const char* star;
    bool toStore;
    int mood;  // "reviewanim" after the send
  } cases[] = {{1, "5", true, 1}, {1, "4", true, 1}, {0, "5", false, 1}, {1, "2", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("switch ") + std::to_string(c.allowed) + ", stars " + c.star);
    // Empties the record of opened pages, so that the list compared below belongs to this case
    // alone.
    store::Clear();
    PlayerPrefs::SetInt("Sendreveiw", c.allowed);
    ASSERT_NE(RatePopup::instance, nullptr);
    Ref<GameObject> popup = RatePopup::instance->panel;
    ASSERT_FALSE(popup->activeSelf());
    Tap("Canvas/ReviewMascot");
    ASSERT_TRUE(popup->activeSelf());
    Tap(std::string("Canvas/RatePopup/Panel/") + c.star);
    EXPECT_EQ(RatePopup::instance->stars, std::stoi(c.star));
    Tap("Canvas/RatePopup/Panel/Send");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(store::opened(), c.toStore ? std::vector<std::string>{store::kAppStorePage} : std::vector<std::string>{});
    EXPECT_EQ(PlayerPrefs::GetInt("reviewanim", 0), c.mood);
    EXPECT_EQ(Mood()->GetBool(c.mood == 1 ? "happy" : "sad"), true);
    EXPECT_EQ(Mood()->GetBool("idle"), false);
  }
}

// The stored number picks one flag: 0 idle, 1 happy, 2 sad. The world is reset for each mood so
// that no earlier mascot remains.
TEST_F(ServicesTest, TheMascotOpensInItsLastMood) {
  for (int mood : {0, 1, 2}) {
    SCOPED_TRACE(mood);
    World::Get().Reset();
    PlayerPrefs::SetInt("reviewanim", mood);
    GameObject* go = GameObject::Create("Mascot");
    auto controller = std::make_shared<AnimatorController>("M");
    // The three flags are declared and the controller attached before ReviewAnimation is added, so
    // they exist by the time it sets one.
    for (const char* p : {"idle", "happy", "sad"}) controller->AddBool(p);
    controller->AddState("Mood");
    go->AddComponent<Animator>()->controller = controller;
    go->AddComponent<ReviewAnimation>();
    Frame();
    EXPECT_EQ(go->GetComponent<Animator>()->GetBool("idle"), mood == 0);
    EXPECT_EQ(go->GetComponent<Animator>()->GetBool("happy"), mood == 1);
    EXPECT_EQ(go->GetComponent<Animator>()->GetBool("sad"), mood == 2);
  }
}

// --- the address watcher and the update screen ---------------------------------------------------------

TEST_F(ServicesTest, TheAddressWatcherTellsOfAMoveOnce) {
  LoopbackServer server;
  int heads = 0;
  // Answering before routing lets the test see the method itself, as httplib would otherwise serve
  // HEAD through the GET routes. Other requests are passed on as Unhandled and, with no routes
  // registered, end in a 404.
  server.http().set_pre_routing_handler([&heads](const httplib::Request& req, httplib::Response& res) {
    if (req.method != "HEAD" || req.path != "/lumoapp") return httplib::Server::HandlerResponse::Unhandled;
    ++heads;
    res.status = 301;
    res.set_header("Location", "http://127.0.0.1:9/lumo-new");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.Start();
  auto* watcher = GameObject::Create("URLChecker")->AddComponent<URLChecker>();
  watcher->urlToMonitor = server.url("/lumoapp");
  ASSERT_TRUE(Until([] { return Log::Contains("URL changed to: http://127.0.0.1:9/lumo-new"); }));
  // Ten seconds later the same answer says nothing new.
  RunFor(URLChecker::kEverySeconds + 0.5f);
  // Waits until a second request has really arrived. Without this, a count of one line could
  // merely mean that the watcher had not asked again. The half second after it gives that answer
  // time to be handled.
  ASSERT_TRUE(Until([&heads] { return heads >= 2; }));
  RunFor(0.5f);
  EXPECT_EQ(Count("URL changed to: http://127.0.0.1:9/lumo-new"), 1);
  EXPECT_EQ(watcher->lastKnownURL, "http://127.0.0.1:9/lumo-new");

  // A server that is down is an error.
  watcher->urlToMonitor = shell::testing::DeadAddress() + "/lumoapp";
  ASSERT_TRUE(Until([] {
    for (const LogLine& l : Log::Lines())
      if (l.level == LogLevel::Error && l.text.rfind("Error checking URL: ", 0) == 0) return true;
    return false;
  }, 30));
}

// The store link is a fixed market address, while the package link is built on the content
// address. The list is compared whole, so order and number count too.
TEST_F(ServicesTest, TheUpdateLinks) {
  Settings::Override("LUMO_CONTENT_URL", "http://127.0.0.1:1");
  auto* update = GameObject::Create("UpdateApp")->AddComponent<UpdateApp>();
  update->UpdateGameGplay();
  update->UpdateGameLumoServer();
  EXPECT_EQ(store::opened(), (std::vector<std::string>{"market://details?id=com.Korvane.LumoWorld",
                                                       "http://127.0.0.1:1/lumoapp/Download/LumoWorld.apk"}));
  // On a desktop the store page is the setting's (the download page by default).
  EXPECT_EQ(store::DesktopAddressFor(store::kAppStorePage), "http://127.0.0.1:1/lumoapp");
  Settings::Override("LUMO_STORE_URL", "https://store.example/lumo");
  EXPECT_EQ(store::DesktopAddressFor(store::kAppStorePage), "https://store.example/lumo");
  // Only the store page is translated for the desktop; another address comes back unchanged, even
  // with the store setting present.
  EXPECT_EQ(store::DesktopAddressFor("https://x/y"), "https://x/y");
}

// No frame is run before the check, so the label must be filled while the component is being
// added.
TEST_F(ServicesTest, TheVersionLabel) {
  GameObject* go = shell::ui::MakeCanvas("Canvas");
  Text* label = shell::ui::MakeLabel("Version", go->transform(), "", {});
  label->gameObject()->AddComponent<GetVer>();
  EXPECT_EQ(label->text, "الإصدار " + Application::version());
}

}  // namespace
}  // namespace lumo::services
