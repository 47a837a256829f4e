/*
 * Runs the start menus of several games from one component, with a constant row supplying what
 * differs between them. Start hides the busy overlay and schedules the stored title, focus changes
 * stop and resume game time and music, and a request fetches a page and cuts one piece of it into
 * studentID.
 */
#include "shell/navigation/GameStartMenus.h"

#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "shell/music/Music.h"
#include "shell/navigation/MainMenu.h"

namespace lumo::shell {

const GameStartMenuRow kMainMenuScx{"MainMenuScx", false, "", "", "", false, false, 0.5f};
const GameStartMenuRow kMenuuscript{"menuuscript", false, "", "", "", false, false, 0.5f};
const GameStartMenuRow kMenuscript{"menuscript", true, "/home", "studentId:", "}", true, false, 0.5f};
const GameStartMenuRow kMenuscriptFrogGame{"menuscriptFrogGame", true, "/game/3", "array(1) {", "}", false, true, 0.5f};
const GameStartMenuRow kMenuscriptSpider{"menuscriptSpider", true, "/game/3", "array(1) {", "}", false, true, 1.0f};

void GameStartMenu::Start() {
  if (Loading) Loading->SetActive(false);
  // Must come before the Invoke below, which finds GetDate by this name.
  Expose("GetDate", [this] { GetDate(); });
  Invoke("GetDate", 1.5f);
}

void GameStartMenu::GetDate() {
  if (Question) Question->SetText(PlayerPrefs::GetString(keys::Data0, ""));
}

void GameStartMenu::StartGame() {
  if (Loading) Loading->SetActive(true);
}

void GameStartMenu::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    MusicMan::SetMusicVolume(0);
    Time::timeScale = 0;
  } else {
    // Time resumes at 1, whatever the scale was before focus was lost.
    Time::timeScale = 1;
    MusicMan::SetMusicVolume(row_.focusMusicVolume);
  }
}

void GameStartMenu::Request() {
  if (!row_.hasRequest) return;
  if (gameObject()->activeInHierarchy()) StartCoroutine(Exchange());
}

Task GameStartMenu::Exchange() {
  // The form only carries headers: an empty "TOKEN".
  WebForm form;
  form.headers()["TOKEN"] = "";
  auto req = WebRequest::Get(content::SiteUrl(row_.pagePath));
  for (const auto& [name, value] : form.headers()) req->SetRequestHeader(name, value);
  req->Send();
  co_await WaitDone(req);
  // A protocol error still brings a page body, which is kept; other failures leave data empty.
  data = req->result() == WebResult::Success || req->result() == WebResult::ProtocolError ? req->text() : "";
  Log::Info("Page exchange " + req->url() + ": " + std::to_string(req->responseCode()));
  if (row_.showBody && outputext) outputext->SetText(data);
  std::string cut = getBetween(data, row_.cutStart, row_.cutEnd);
  // A cut of "42" in double quotes becomes 42 with a space on each side, and trimming leaves the
  // bare 42.
  if (row_.cleanQuotes) {
    std::replace(cut.begin(), cut.end(), '"', ' ');
    cut = content::Trim(cut);
  }
  studentID = cut;
  Log::Info(studentID);
}

}  // namespace lumo::shell
