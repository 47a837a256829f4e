/*
 * Builds the progress page's widgets from the stored history and rebuilds them all on each change.
 * A tap on a tab changes the chosen game or the tab offset and then calls Refresh, which destroys
 * the old content, reads the history again and draws tabs, letter grid, legend and last games in
 * that order. Between two draws the component keeps just the choice and the offset, and Refresh
 * corrects both against the history before using them.
 */
#include "shell/settings/ProgressPage.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/ui/UI.h"
#include "shell/common/Widgets.h"
#include "shell/settings/GameTitles.h"
#include "shell/settings/PlayHistory.h"

namespace lumo::shell {

using namespace ui;

namespace {

// Ordered by letter number: letter n stands at index n - 1, so 1 is "ا" and 28 is "ي".
constexpr std::array<const char*, 28> kLetters = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر",
                                                  "ز", "س", "ش", "ص", "ض", "ط", "ظ", "ع", "غ", "ف",
                                                  "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};
constexpr int kLastGamesShown = 4;

constexpr std::array<const char*, 12> kMonths = {"يناير", "فبراير", "مارس",  "أبريل",  "مايو",   "يونيو",
                                                 "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};

// The day a game ended, in Arabic words ("4 يناير 2027"), read from the
// device's own ISO 8601 time ("2027-01-04T10:00:00+01:00"): the words read
// right to left with the line, where "2027-01-04" would stand reversed
// against its Arabic neighbours. A time that is no date gives "".
std::string DayInWords(const std::string& iso) {
  if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return "";
  // Checks the eight digit places before any conversion, so std::stoi below gets two plain digits
  // and cannot throw. What follows the tenth character is not looked at.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (iso[static_cast<std::size_t>(i)] < '0' || iso[static_cast<std::size_t>(i)] > '9') return "";
  // Converting to int drops the leading zero: "2027-01-04" gives month 1, which is index 0 of
  // kMonths, and day 4.
  const int month = std::stoi(iso.substr(5, 2)), day = std::stoi(iso.substr(8, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return "";
  return std::to_string(day) + " " + kMonths[static_cast<std::size_t>(month - 1)] + " " + iso.substr(0, 4);
}

// The row is three stars wide and centred on `pos`. With size 34 the stars stand at x = 34, 0 and
// -34, and two stars give "Full1", "Full2" and "Empty3" from right to left.
void StarRow(const std::string& name, Transform* parent, int stars, Vec2 pos, float size) {
  GameObject* row = MakeNode(name, parent, {kCenter, pos, {size * 3, size}});
  for (int i = 0; i < 3; ++i) {
    // Right to left: the first star on the right.
    // Named by what it shows: "Full1".."Full3", "Empty1".."Empty3".
    MakeImage((i < stars ? "Full" : "Empty") + std::to_string(i + 1), row->transform(),
              i < stars ? "stars/star_full" : "stars/star_empty",
              {kCenter, {size * (1 - i), 0}, {size, size}});
  }
}

}  // namespace

// `scene` can be the string held by the tapped tab's own callback, and Refresh destroys that tab,
// so the name is copied into chosen_ first.
void ProgressPage::Choose(const std::string& scene) {
  chosen_ = scene;
  Refresh();
}

void ProgressPage::Refresh() {
  if (!content) return;
  // Runs from the last child to the first, so the remaining indexes stay valid even if a child
  // leaves the list at once.
  for (int i = content->transform()->childCount() - 1; i >= 0; --i) Destroy(content->transform()->GetChild(i)->gameObject());
  Transform* t = content->transform();
  const std::vector<PlayedGame> history = PlayHistory();
  // The letter games played, the latest played first.
  std::vector<std::string> games;
  // Walks from the newest entry back and keeps the first sight of each game. A history of A, B, A
  // gives the tabs A, B. Games played on something other than a letter get no tab.
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (LetterNumber(it->played_on) && std::find(games.begin(), games.end(), it->game) == games.end())
      games.push_back(it->game);
  }
  // A choice whose game has dropped out of the history falls back to every game; without this the
  // grid would count nothing.
  if (std::find(games.begin(), games.end(), chosen_) == games.end()) chosen_.clear();
  struct Cell {
    int played = 0, best = -1, latest = -1;
  };
  // Has 29 cells so that the letter number is the index; cell 0 stays unused.
  std::array<Cell, 29> letters{};
  for (const PlayedGame& g : history) {  // oldest first: the last seen is the latest
    const int n = LetterNumber(g.played_on);
    if (n == 0 || (!chosen_.empty() && g.game != chosen_)) continue;
    Cell& c = letters[static_cast<std::size_t>(n)];
    ++c.played;
    // A later game without stars sets `latest` back to -1 while `best` keeps its value, so the two
    // can differ in whether they hold a result at all.
    c.latest = g.stars;
    c.best = std::max(c.best, g.stars);
  }
  // The tabs, right to left: every game, then each game played; the chosen
  // one purple. Past kTabsShown the last tab pages through the games.
  GameObject* tabs = MakeNode("Tabs", t, {kCenter, {0, 345}, {1800, 96}});
  // The extra one is the tab for every game. Five games fill the six places without paging; with
  // six games the row is paged, and four game tabs stand between the first tab and "More".
  const bool paged = static_cast<int>(games.size()) + 1 > kTabsShown;
  const int gameTabs = paged ? kTabsShown - 2 : static_cast<int>(games.size());
  // Stepping past the last game starts over: with six games the offset goes 0, 4, then 8, which
  // becomes 0.
  if (!paged || tabsFrom_ >= static_cast<int>(games.size())) tabsFrom_ = 0;
  const int slots = paged ? kTabsShown : gameTabs + 1;
  constexpr float kTabW = 280, kTabStep = 292;
  auto tab = [&](int slot, const std::string& name, const std::string& label, const char* colour,
                 std::function<void()> tapped) {
    // Centres the row and counts slots from the right: with six slots, slot 0 stands at x = 730
    // and slot 5 at -730.
    const float x = (static_cast<float>(slots - 1) / 2 - static_cast<float>(slot)) * kTabStep;
    Button* b = MakePillButton(name, tabs->transform(), colour, label, {kCenter, {x, 0}, {kTabW, 96}}, std::move(tapped),
                               34);
    // A long title keeps to one line, smaller, and its shadow with it.
    for (const char* part : {"Label", "LabelShadow"}) {
      Transform* label = b->transform()->Find(part);
      Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr;
      if (!text) continue;
      text->horizontalOverflow = HorizontalWrapMode::Overflow;
      text->resizeTextForBestFit = true;
      text->resizeTextMinSize = 20;
      text->resizeTextMaxSize = 34;
    }
  };
  auto colour = [&](bool on) { return on ? "purple" : "blue"; };
  tab(0, "All", "كل الألعاب", colour(chosen_.empty()), [this] { Choose(""); });
  for (int i = 0; i < gameTabs; ++i) {
    // Wraps around at the end of the list, so a page is always full: offset 4 of six games shows
    // games 4, 5, 0 and 1.
    const std::string& scene = games[static_cast<std::size_t>((tabsFrom_ + i) % static_cast<int>(games.size()))];
    // The callback holds its own copy of the name, because `games` is gone once Refresh returns.
    tab(i + 1, scene, GameTitle(scene), colour(scene == chosen_), [this, scene] { Choose(scene); });
  }
  if (paged) {
    tab(kTabsShown - 1, "More", "المزيد", "orange", [this, gameTabs] {
      tabsFrom_ += gameTabs;
      Refresh();
    });
  }
  // Two rows of 14 tiles, read right to left from the first letter.
  constexpr float kTile = 118, kTileH = 190, kGap = 8;
  for (int n = 1; n <= 28; ++n) {
    const int col = (n - 1) % 14, row = (n - 1) / 14;
    // Letter 1 stands at x = 819 and letter 14 at -819; letter 15 starts the second row, 198
    // lower.
    const Vec2 pos{(6.5f - static_cast<float>(col)) * (kTile + kGap), 190 - static_cast<float>(row) * (kTileH + kGap)};
    const Cell& c = letters[static_cast<std::size_t>(n)];
    GameObject* tile = MakeNode("Letter" + std::to_string(n), t, {kCenter, pos, {kTile, kTileH}});
    MakeColor("Back", tile->transform(), {kCenter, {0, 0}, {kTile, kTileH}},
              c.played ? Color::Hex(0xFFF4D6) : Color(0.9f, 0.9f, 0.95f, 1));
    MakeLabel("Glyph", tile->transform(), kLetters[static_cast<std::size_t>(n - 1)], {kCenter, {0, 40}, {kTile, 100}},
              Style(66, c.played ? colors::kInk : Color(0.6f, 0.58f, 0.7f, 1)));
    // A letter played only in games without stars keeps best at -1: its tile is lit but has no
    // star rows. Once there is a best, a latest of -1 is drawn as three empty stars.
    if (c.best >= 0) {  // played in a game that gives stars
      StarRow("Best", tile->transform(), std::max(0, c.best), {0, -32}, 34);
      StarRow("Latest", tile->transform(), std::max(0, c.latest), {0, -70}, 26);
    }
  }
  // Says which games the grid counts, also when the chosen tab is paged away.
  const std::string counted = chosen_.empty() ? std::string("كل الألعاب") : GameTitle(chosen_);
  MakeLabel("Legend", t, "النجوم في " + counted + ": الكبيرة أفضل نتيجة، والصغيرة آخر مرة.", {kCenter, {0, -135}, {1500, 50}},
            Style(32));
  MakeLabel("LastTitle", t, "آخر الألعاب", {kCenter, {0, -190}, {1500, 60}}, Style(42, colors::kPurple, kTitleFont));
  // The tabs and the dimmed grid are already drawn here, so an empty history still shows the whole
  // page.
  if (history.empty()) {
    MakeLabel("None", t, "لم يلعب طفلك بعد على هذا الجهاز.", {kCenter, {0, -250}, {1500, 60}}, Style(38));
    return;
  }
  int shown = 0;
  // Ignores the chosen tab: these lines cover every game in the history, newest first.
  for (auto it = history.rbegin(); it != history.rend() && shown < kLastGamesShown; ++it, ++shown) {
    const int n = LetterNumber(it->played_on);
    std::string what = GameTitle(it->game);
    // "003" is written as its letter; any other non-empty value, such as "029", is appended as it
    // is stored.
    if (n) what += std::string("، حرف ") + kLetters[static_cast<std::size_t>(n - 1)];
    else if (!it->played_on.empty()) what += "، رقم " + it->played_on;
    if (const std::string day = DayInWords(it->ended_at); !day.empty()) what += "، " + day;
    const float y = -245 - static_cast<float>(shown) * 55;
    MakeLabel("Game" + std::to_string(shown + 1), t, what, {kCenter, {120, y}, {1200, 55}}, Style(34));
    if (it->stars >= 0) StarRow("Stars" + std::to_string(shown + 1), t, it->stars, {-600, y}, 42);
  }
}

// Makes the frame and an empty content node but does not draw: the page stays blank until Refresh
// is called. `content` has to be set before that, since Refresh returns at once without it.
GameObject* MakeProgressPage(Transform* parent) {
  GameObject* panel = nullptr;
  GameObject* page = MakePopup("ChildProgress", parent, {1880, 1040}, &panel);
  MakeLabel("Title", panel->transform(), "تقدّم طفلك", {kTop, {0, -70}, {900, 110}}, Style(62, colors::kInk, kTitleFont));
  auto* p = panel->AddComponent<ProgressPage>();
  p->content = MakeNode("Content", panel->transform(), {kCenter, {0, -20}, {1800, 900}});
  MakeButton("Close", panel->transform(), "ui/button_close", {kTopRight, {-45, -45}, {130, 130}},
             [pg = Ref<GameObject>(page)] {
               if (pg) pg->SetActive(false);
             });
  return page;
}

}  // namespace lumo::shell
