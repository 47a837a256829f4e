/*
 * Checks how a server answer becomes stored preferences: the body is parsed into a list of
 * records, and a plan then maps positions in that list to keys and value types. The parser tests
 * work on literal JSON alone. The store tests go through PlayerPrefs, which is shared by the whole
 * process, so their fixture clears it before and after. The queries read the letter and the player
 * id from the same preferences when they are built.
 */
#include <gtest/gtest.h>

#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "content/Records.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::content {
namespace {

TEST(Records, ReadsByPositionAndIgnoresExtraMembers) {
  // The ids differ on purpose: an empty one, a missing one and the same one twice. All three lists
  // must read alike, so the id plays no part in finding a record.
  auto a = ParseDataList(R"({"Gdata":[{"data_id":"9","data_string":"x","extra":1},{"data_id":"","data_string":" y "}],"v":2})");
  auto b = ParseDataList(R"({"Gdata":[{"data_string":"x"},{"data_id":"9","data_string":" y "}]})");
  auto c = ParseDataList(R"({"Gdata":[{"data_id":"1","data_string":"x"},{"data_id":"1","data_string":" y "}]})");
  for (auto* l : {&a, &b, &c}) {
    ASSERT_TRUE(*l);
    ASSERT_EQ((*l)->size(), 2u);
    EXPECT_EQ(*(*l)->At(0), "x");
    EXPECT_EQ(*(*l)->At(1), " y ");
    EXPECT_EQ((*l)->At(2), nullptr) << "records beyond the end are not defaults";
  }
}

TEST(Records, MalformedAnswers) {
  struct Case {
    const char* body;
    bool parses;
    std::size_t records;
  } cases[] = {
      {R"({"Gdata":[]})", true, 0},
      {R"({})", true, 0},  // a missing member leaves the list empty
      {R"({"Gdata":[{"data_id":"1"}]})", true, 1},
      {R"({"Gdata":[{"data_string":5}]})", true, 1},
      {R"({"Gdata":"nope"})", false, 0},
      {R"({"Gdata":[1,2]})", false, 0},
      {R"([1,2])", false, 0},
      {R"({"Gdata":[{"data_string":"a"})", false, 0},  // cut short
      {"<html>500</html>", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    std::string why;
    auto l = ParseDataList(c.body, &why);
    EXPECT_EQ(static_cast<bool>(l), c.parses) << c.body;
    // The record count is compared for bodies that parse; a refused one must give a reason
    // instead.
    if (l) {
      EXPECT_EQ(l->size(), c.records) << c.body;
    } else {
      EXPECT_FALSE(why.empty()) << c.body;
    }
  }
  auto l = ParseDataList(R"({"Gdata":[{"data_string":5}]})");
  EXPECT_EQ(*l->At(0), "") << "a member of the wrong type reads as empty";

  // An empty text and no text read alike; isText tells them apart.
  l = ParseDataList(R"({"Gdata":[{"data_string":""},{"data_string":5},{"data_string":null},{"data_id":"1"},)"
                    R"({"data_string":["1.0"]},{"data_string":"1.0"}]})");
  ASSERT_TRUE(l);
  // In the order of the records above: an empty string is text, while a number, null, a missing
  // member and an array are not.
  const bool text[] = {true, false, false, false, false, true};
  ASSERT_EQ(l->size(), std::size(text));
  for (std::size_t i = 0; i < std::size(text); ++i) EXPECT_EQ(l->Gdata[i].isText, text[i]) << "record " << i;
}

TEST(Records, PlayerIdAnswer) {
  EXPECT_EQ(ParseLumoResponse(R"({"id": 123})")->id, 123);
  EXPECT_EQ(ParseLumoResponse(R"({"id": 1})")->id, 1);
  // Only a positive id is a player id.
  for (const char* notAnId : {R"({"id": 0})", R"({"id": -1})", R"({"id": -2147483648})"}) {
    // These are well-formed numbers that fit an int, so the refusal must name the value as the
    // cause.
    std::string why;
    EXPECT_FALSE(ParseLumoResponse(notAnId, &why)) << notAnId;
    EXPECT_NE(why.find("not a player id"), std::string::npos) << why;
  }
  EXPECT_FALSE(ParseLumoResponse(R"({"id": "123"})"));
  // Too large for a 32-bit int. Cut down to 32 bits it would be 1215752191, which would pass for a
  // real player id.
  EXPECT_FALSE(ParseLumoResponse(R"({"id": 99999999999})"));
  EXPECT_FALSE(ParseLumoResponse("garbage"));
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    // A fixed base address lets the query tests compare whole strings.
    Settings::Override("LUMO_CONTENT_URL", "http://content.test");
  }
  void TearDown() override {
    Settings::ClearOverrides();
    PlayerPrefs::DeleteAll();
  }
};

TEST_F(StoreTest, QueriesCarryTheLetterAndThePlayer) {
  PlayerPrefs::SetString(keys::LinkLettre, "012");
  // LetterKeyed appends the stored letter number and WithPlayer the player id. No id is stored
  // yet, so the address ends in an empty lumo value.
  EXPECT_EQ(WithPlayer(LetterKeyed(QueryBase() + "AppG005-")),
            "http://content.test/App/Get.php?game_code=AppG005-012&lumo=");
  PlayerPrefs::SetString(keys::PlayerIDLumd, "77");
  EXPECT_EQ(PlayerQuery("AppData-006"), "http://content.test/App/Get.php?game_code=AppData-006&lumo=77");
  // GameQuery adds no lumo part.
  EXPECT_EQ(GameQuery("AppG015-" + std::string("1000")), "http://content.test/App/Get.php?game_code=AppG015-1000");
}

// Needs records 0 to 3, one for each way of storing, so a list of fewer than four is too short.
constexpr RecordToKey kPlan[] = {
    {0, keys::Data0, StoreAs::Text},
    {1, keys::TrueLettres, StoreAs::Trimmed},
    {2, keys::SpeedGame, StoreAs::WholeInt},
    {3, keys::Starttimejumper, StoreAs::FloatValue},
};

TEST_F(StoreTest, StoresTrimmedTypedRecordsInOrder) {
  // The fifth record has no entry in the plan and is ignored.
  auto l = ParseDataList(R"({"Gdata":[{"data_string":" Title \n"},{"data_string":" ب،ت \n"},{"data_string":" 4 "},{"data_string":"1.5"},{"data_string":"extra"}]})");
  ASSERT_TRUE(StoreRecords(*l, kPlan));
  EXPECT_EQ(PlayerPrefs::GetString(keys::Data0), " Title \n") << "record 0 is stored untrimmed";
  EXPECT_EQ(PlayerPrefs::GetString(keys::TrueLettres), "ب،ت");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SpeedGame), 4);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::Starttimejumper), 1.5f);
}

TEST_F(StoreTest, ShortOrUnreadableAnswersStoreNothingOrStopWhereTheyFail) {
  auto shortList = ParseDataList(R"({"Gdata":[{"data_string":"T"},{"data_string":"ب"}]})");
  // The whole plan is checked against the list before anything is written: records 0 and 1 exist,
  // yet Data0 stays unset. The log names the first missing position.
  EXPECT_FALSE(StoreRecords(*shortList, kPlan, "GetDataJsonBeeGame"));
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::Data0));
  EXPECT_TRUE(Log::Contains("GetDataJsonBeeGame: the answer has no record 2"));
  // The in-order variant writes as it goes: it stores records 0 and 1 and stops at 2.
  EXPECT_FALSE(StoreRecordsInOrder(*shortList, kPlan));
  EXPECT_EQ(PlayerPrefs::GetString(keys::TrueLettres), "ب") << "keys before the missing position keep their new values";
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::SpeedGame));
  // Clears what the in-order call stored; otherwise TrueLettres would still be there for the last
  // check.
  PlayerPrefs::DeleteAll();
  auto badNumber = ParseDataList(R"({"Gdata":[{"data_string":"T"},{"data_string":"ب"},{"data_string":"4.5"},{"data_string":"1"}]})");
  EXPECT_FALSE(StoreRecords(*badNumber, kPlan));
  // TrueLettres comes before the bad "4.5" in the plan and is still not stored, so values are
  // converted before the first write.
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::TrueLettres));
}

}  // namespace
}  // namespace lumo::content
