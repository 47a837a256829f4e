// The rules of the story reader and the media lists that need no scene: the
// page lists built from a story's records, the reading limits of "Times", the
// grade of a reading time, and how many buttons a list makes.
#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "engine/prefs/PrefStore.h"
#include "media/common/MediaList.h"
#include "media/stories/StoryPanel.h"
#include "media/stories/Stories.h"

namespace lumo::media {
namespace {

TEST(StoryRecords, PageListsNamePagesFromOne) {
  EXPECT_EQ(GetDataJsonStory::PageList("http://h/s/1/", 3, ".jpg"), "http://h/s/1/1.jpg,http://h/s/1/2.jpg,http://h/s/1/3.jpg,");
  EXPECT_EQ(GetDataJsonStory::PageList("P", 2, ".mp3"), "P1.mp3,P2.mp3,");
  EXPECT_EQ(GetDataJsonStory::PageList("P", 0, ".jpg"), "");
}

TEST(StoryTimes, ParsedStrictly) {
  struct Case {
    const char* times;
    int t1, t2, t3;
    bool complete;
  } cases[] = {
      {"60،120،180", 60, 120, 180, true},
      {" 60 ، 120 ، 180 ", 60, 120, 180, true},
      {"60،120", 60, 120, 0, false},       // fewer than three: the rest stay 0
      {"60،x،180", 60, 0, 0, false},       // a non-number stops there
      {"", 0, 0, 0, false},
      {"60,120,180", 0, 0, 0, false},      // the Latin comma is not the separator
      {"99999999999،1،2", 0, 0, 0, false}, // out of range is not a number
  };
  for (const Case& c : cases) {
    const ReadingLimits l = ParseTimes(c.times);
    EXPECT_EQ(l.time1, c.t1) << c.times;
    EXPECT_EQ(l.time2, c.t2) << c.times;
    EXPECT_EQ(l.time3, c.t3) << c.times;
    EXPECT_EQ(l.complete, c.complete) << c.times;
  }
}

TEST(StoryGrade, SecondsAgainstSecondLimits) {
  const ReadingLimits l{60, 120, 180, true};
  struct Case {
    int seconds, stars;
  } cases[] = {{0, -1}, {1, 0}, {59, 0}, {60, 1}, {119, 1}, {120, 2}, {179, 2}, {180, 3}, {4000, 3}};
  for (const Case& c : cases) EXPECT_EQ(ReadingStars(c.seconds, l), c.stars) << c.seconds << " s";
}

TEST(MediaLists, TitlesCutTheListShort) {
  const std::vector<std::string> three = {"A", "B", "C"};
  const std::vector<std::string> two = {"A", "B"};
  EXPECT_EQ(MediaList::ButtonCount(3, &three), 3);
  EXPECT_EQ(MediaList::ButtonCount(3, &two), 2);
  EXPECT_EQ(MediaList::ButtonCount(12, nullptr), 12);
  EXPECT_EQ(MediaList::ButtonCount(-4, nullptr), 0);
}

// The story's panel grades the reading time in silence: no "happy-kids" as
// the game panels play, and the stars from the seconds read.
class StoryPanelTest : public shell::testing::ShellTest {};

TEST_F(StoryPanelTest, GradesTheReadingTimeWithoutTheCheer) {
  SoundPlayer({"happy-kids", "Page"});
  PlayerPrefs::SetString(keys::Times, "1،2،30");
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* pager = GameObject::Create("Pages", canvas->transform())->AddComponent<CarSelection>();
  auto* reader = GameObject::Create("StoryManager")->AddComponent<ArabicCharacterStory>();
  reader->Pageselection = pager;
  FinalPanelStroy* panel = MakeStoryResultPanel(canvas->transform(), reader, pager);
  RunFor(2.5f);
  reader->showfinalpanel();
  RunFor(1.5f);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_GE(reader->TimeInsec, 2);
  EXPECT_LT(reader->TimeInsec, 30);
  EXPECT_EQ(panel->StarsNbr, 2);
  EXPECT_EQ(shell::testing::SoundCount("happy-kids"), 0);
}

// The page mark takes its page's number and leaves the cover's place on
// every page but the first.
TEST_F(StoryPanelTest, PageMarksMoveOffTheCover) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  std::vector<interpage*> marks;
  for (int n : {0, 3}) {
    GameObject* page = GameObject::Create("Page", canvas->transform());
    page->AddComponent<RectTransform>();
    page->AddComponent<PageScript>()->pagenbr = n;
    GameObject* mark = GameObject::Create("Mark", page->transform());
    RectOf(mark)->anchoredPosition = {0, -25};
    auto* m = mark->AddComponent<interpage>();
    m->_Pos = {620, -25};
    marks.push_back(m);
  }
  Frame();
  EXPECT_EQ(marks[0]->Order, 0);
  EXPECT_EQ(RectOf(marks[0]->gameObject())->anchoredPosition.x, 0);
  EXPECT_EQ(marks[1]->Order, 3);
  EXPECT_EQ(RectOf(marks[1]->gameObject())->anchoredPosition.x, 620);
}

}  // namespace
}  // namespace lumo::media
