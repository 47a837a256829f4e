// The preference store on a real SQLite file in a temporary folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace lumo {

// Lets gtest print values in failure messages.
void PrintTo(const PrefValue& v, std::ostream* os) {
  *os << ToString(v.type) << ":";
  switch (v.type) {
    case PrefValue::String: *os << '"' << v.s << '"'; break;
    case PrefValue::Int: *os << v.i; break;
    case PrefValue::Float: *os << v.f << " (bits " << std::bit_cast<uint32_t>(v.f) << ")"; break;
  }
}

namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, PrefValue>;

Snapshot Contents(const PrefStore& store) {
  Snapshot out;
  for (const std::string& k : store.Keys()) out.emplace(k, *store.Find(k));
  return out;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool LoggedError() {
  for (const LogLine& l : Log::Lines()) {
    if (l.level == LogLevel::Error) return true;
  }
  return false;
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
  }
  return out;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lumo-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "data" / "prefs.db").string();  // the folder does not exist yet
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    Log::SetEchoToStderr(true);
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PrefStoreTest, TypedValuesReadBackExactlyAfterReopen) {
  const float kNan = std::bit_cast<float>(0x7fc01234u);  // a NaN with a payload
  const std::string kNul("a\0b", 3);
  const std::string kLong(100000, 'x');
  const Snapshot written = {
      {"PlayerIDLumd", PrefValue::OfString("123456")},
      {"LettreHeader", PrefValue::OfString("ب")},
      {"TrueLettres", PrefValue::OfString("أ،ب،،ت")},
      {"empty", PrefValue::OfString("")},
      {"nul", PrefValue::OfString(kNul)},
      {"long", PrefValue::OfString(kLong)},
      {"Level", PrefValue::OfInt(7)},
      {"level", PrefValue::OfInt(-7)},  // keys are case-sensitive
      {"min", PrefValue::OfInt(std::numeric_limits<int32_t>::min())},
      {"max", PrefValue::OfInt(std::numeric_limits<int32_t>::max())},
      {"Backkvol", PrefValue::OfFloat(0.1f)},
      {"negzero", PrefValue::OfFloat(-0.0f)},
      {"nan", PrefValue::OfFloat(kNan)},
      {"inf", PrefValue::OfFloat(-std::numeric_limits<float>::infinity())},
      {"denorm", PrefValue::OfFloat(std::numeric_limits<float>::denorm_min())},
      {"fmax", PrefValue::OfFloat(std::numeric_limits<float>::max())},
  };
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_));
    for (const auto& [k, v] : written) {
      switch (v.type) {
        case PrefValue::String: store.SetString(k, v.s); break;
        case PrefValue::Int: store.SetInt(k, v.i); break;
        case PrefValue::Float: store.SetFloat(k, v.f); break;
      }
    }
    // Visible at once, before any commit.
    EXPECT_EQ(Contents(store), written);
    EXPECT_TRUE(store.dirty());
    store.EndOfFrame();
    EXPECT_FALSE(store.dirty());
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(Contents(store), written);
  EXPECT_EQ(store.GetInt("Level"), 7);
  EXPECT_EQ(store.GetInt("level"), -7);
  EXPECT_FALSE(store.HasKey("LEVEL"));
  EXPECT_EQ(store.GetString("nul"), kNul);
  EXPECT_FALSE(LoggedError());
}

TEST_F(PrefStoreTest, ReadsOfAbsentOrOtherTypedKeysGiveTheReadSiteDefault) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path_));
  store.SetString("s", "text");
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);

  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "Main"), "Main");
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("SpeedGame", 3), 3);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("Backkvol", 0.1f), 0.1f);

  EXPECT_EQ(store.GetInt("s", 9), 9);
  EXPECT_EQ(store.GetFloat("s", 9.5f), 9.5f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f);  // no conversion from int to float
  EXPECT_EQ(store.GetInt("f", 4), 4);
  EXPECT_EQ(store.GetString("f", "d"), "d");

  // Writing another type replaces the key, in memory and in the file.
  store.SetInt("s", 11);
  EXPECT_EQ(store.GetString("s", "gone"), "gone");
  EXPECT_EQ(store.GetInt("s"), 11);
  store.Save();
  store.Close();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.Find("s")->type, PrefValue::Int);
  EXPECT_EQ(store.GetInt("s"), 11);
}

TEST_F(PrefStoreTest, DeletesReachTheFile) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetString("DeviceId", "d");
    store.SetString("mail", "m");
    store.SetInt("keep", 1);
    store.EndOfFrame();
    store.DeleteKey("DeviceId");
    store.DeleteKey("absent");
    store.SetString("never-committed", "x");
    store.DeleteKey("never-committed");
    EXPECT_FALSE(store.HasKey("DeviceId"));
    store.EndOfFrame();
  }
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"keep", "mail"}));
    store.DeleteAll();
    EXPECT_EQ(store.size(), 0u);
    store.SetInt("after", 2);  // written after the delete-all in the same frame
    store.EndOfFrame();
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"after"});
}

TEST_F(PrefStoreTest, WritesReachTheFileOnlyWhenAFrameEndsOrOnSave) {
  PrefStore writer;
  ASSERT_TRUE(writer.Open(path_));
  auto fileHas = [&](const std::string& key) {
    PrefStore reader;  // a second connection sees only what was committed
    EXPECT_TRUE(reader.Open(path_));
    return reader.HasKey(key);
  };

  writer.SetString("a", "1");
  EXPECT_FALSE(fileHas("a"));
  writer.EndOfFrame();
  EXPECT_TRUE(fileHas("a"));

  writer.SetInt("b", 2);
  writer.Save();
  EXPECT_FALSE(writer.dirty());
  EXPECT_TRUE(fileHas("b"));

  // Rewriting the same value is not a change.
  writer.SetInt("b", 2);
  EXPECT_FALSE(writer.dirty());
}

TEST_F(PrefStoreTest, PlayerPrefsWorksInMemoryUntilAStoreIsAttached) {
  PlayerPrefs::Attach(nullptr);
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetString("LinkLettre", "012");
  EXPECT_EQ(PlayerPrefs::GetString("LinkLettre"), "012");
  EXPECT_EQ(PlayerPrefs::GetFloat("Backkvol", 0.1f), 0.1f);
  PlayerPrefs::Save();  // nothing to save to; must not fail

  PrefStore store;
  ASSERT_TRUE(store.Open(path_));
  PlayerPrefs::Attach(&store);
  EXPECT_EQ(PlayerPrefs::Store(), &store);
  EXPECT_FALSE(PlayerPrefs::HasKey("LinkLettre"));
  PlayerPrefs::SetInt("Adsnbrf", 4);
  PlayerPrefs::Save();
  PlayerPrefs::Attach(nullptr);
  EXPECT_EQ(PlayerPrefs::GetString("LinkLettre"), "012");
  PlayerPrefs::DeleteAll();
  store.Close();

  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("Adsnbrf"), 4);
}

TEST_F(PrefStoreTest, KeysWrittenBeforeOpenAreKeptOverTheFile) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("old", 1);
    store.SetInt("shared", 1);
  }
  PrefStore store;
  store.SetInt("shared", 2);
  store.SetString("new", "n");
  store.EndOfFrame();  // nothing to commit to yet; must keep the writes
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(Contents(store), (Snapshot{{"new", PrefValue::OfString("n")},
                                       {"old", PrefValue::OfInt(1)},
                                       {"shared", PrefValue::OfInt(2)}}));
  store.EndOfFrame();
  store.Close();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("shared"), 2);
  EXPECT_EQ(store.GetString("new"), "n");
}

// A store of several pages so that cutting the file loses table pages.
void WriteBigStore(const std::string& path) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  store.Save();
  store.Close();  // checkpoints the log into the file and removes it
  ASSERT_FALSE(fs::exists(path + "-wal"));
}

TEST_F(PrefStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"garbage",
       [](const std::string& path) {
         std::mt19937 rng(7);
         std::string junk(10000, '\0');
         for (char& c : junk) c = static_cast<char>(rng());
         std::ofstream(path, std::ios::binary) << junk;
       }},
      {"cut short in the middle",
       [](const std::string& path) {
         WriteBigStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
       }},
      {"cut inside the header",
       [](const std::string& path) {
         WriteBigStore(path);
         fs::resize_file(path, 60);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    c.damage(path_);
    const std::string damaged = ReadFile(path_);
    Log::Clear();

    PrefStore store;
    EXPECT_TRUE(store.Open(path_));
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(LoggedError());
    EXPECT_TRUE(Log::Contains("corrupt"));
    EXPECT_EQ(store.size(), 0u);
    // The damaged bytes are kept, untouched, next to the fresh store.
    auto copies = CorruptCopies(dir_ / "data");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damaged);
    EXPECT_TRUE(copies[0].filename().string().starts_with("prefs.db.corrupt-"));

    // The fresh store works and opens cleanly next time.
    store.SetString("PlayerIDLumd", "42");
    store.Close();
    Log::Clear();
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("PlayerIDLumd"), "42");
    EXPECT_FALSE(LoggedError());
    EXPECT_EQ(CorruptCopies(dir_ / "data").size(), 1u);
  }
}

int CountLines(const std::string& part) {
  int n = 0;
  for (const LogLine& l : Log::Lines()) n += l.text.find(part) != std::string::npos;
  return n;
}

// Rows a reader cannot use are warned about and dropped once; the next start
// is quiet and every other key is kept.
TEST_F(PrefStoreTest, UnreadableRowsAreDroppedOnce) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetString("PlayerIDLumd", "42");
    store.SetInt("blob as int", 1);
    store.SetFloat("float out of range", 0.5f);
    store.Close();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  for (const char* sql : {"UPDATE prefs SET value = x'00ff' WHERE key = 'blob as int'",
                          "UPDATE prefs SET value = 8589934592 WHERE key = 'float out of range'",
                          "INSERT INTO prefs(key, type, value) VALUES('unknown type', 7, 1)"}) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);

  Log::Clear();
  PrefStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(CountLines("unreadable value; dropped it"), 3);
  for (const char* key : {"blob as int", "float out of range", "unknown type"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(CountLines(std::string("\"") + key + "\""), 1) << key;
  }
  EXPECT_EQ(store.GetString("PlayerIDLumd"), "42");
  store.Close();

  Log::Clear();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(CountLines("unreadable"), 0) << "dropped for good";
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"PlayerIDLumd"});
}

// SQLite would take an empty file for a new store without a word: it is a
// store that lost everything, and says so once.
TEST_F(PrefStoreTest, AnEmptyFileIsLoggedAndStartsFresh) {
  fs::create_directories(dir_ / "data");
  std::ofstream(path_, std::ios::binary).flush();
  ASSERT_EQ(fs::file_size(path_), 0u);
  PrefStore store;
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(CountLines("was empty; starting with fresh defaults"), 1);
  EXPECT_EQ(store.size(), 0u);
  store.SetInt("PPolices", 1);
  store.Close();

  Log::Clear();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("PPolices"), 1);
  EXPECT_EQ(CountLines("empty"), 0);

  // A new store (no file at all) starts fresh without a word.
  store.Close();
  fs::remove_all(dir_ / "data");
  Log::Clear();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
  fs::create_directories(path_);  // a folder where the file should be
  fs::path inside = fs::path(path_) / "precious";
  std::ofstream(inside) << "keep me";

  PrefStore store;
  EXPECT_FALSE(store.Open(path_));
  EXPECT_TRUE(LoggedError());
  EXPECT_FALSE(store.isOpen());
  store.SetInt("x", 1);
  store.EndOfFrame();
  EXPECT_EQ(store.GetInt("x"), 1);
  EXPECT_EQ(ReadFile(inside), "keep me");
  EXPECT_TRUE(CorruptCopies(dir_ / "data").empty());
}

// --- Kill test -------------------------------------------------------------
//
// A child process writes frame after frame and reports each frame number on a
// pipe once its commit has returned. The parent kills it at a random moment
// and opens the store again: the file must hold exactly the state after the
// last reported frame, or after the one following it (committed, killed
// before it could report), never a part of a frame and never less.

void ApplyFrame(PrefStore& s, int i) {
  s.SetString("s" + std::to_string(i % 300), "value " + std::to_string(i) + " قطة");
  s.SetInt("counter", i);
  s.SetFloat("f" + std::to_string(i % 7), static_cast<float>(i) * 0.37f);
  if (i % 5 == 0) s.DeleteKey("s" + std::to_string((i + 150) % 300));
  if (i % 11 == 0) s.SetInt("mixed", i);
  if (i % 11 == 5) s.SetString("mixed", "m" + std::to_string(i));
  if (i % 50 == 0) s.SetString("big", std::string(4000 + i % 1000, static_cast<char>('a' + i % 26)));
  if (i % 400 == 399) s.DeleteAll();
}

Snapshot StateAfter(int lastFrame) {
  PrefStore memory;
  for (int i = 0; i <= lastFrame; ++i) ApplyFrame(memory, i);
  return Contents(memory);
}

[[noreturn]] void RunWriter(const std::string& path, int fd) {
  alarm(60);  // never outlive a parent that failed to kill us
  PrefStore store;
  if (!store.Open(path)) _exit(3);
  for (int i = 0;; ++i) {
    ApplyFrame(store, i);
    if (i % 10 == 9) {
      store.Save();
    } else {
      store.EndOfFrame();
    }
    if (store.dirty()) _exit(4);  // the commit failed
    if (write(fd, &i, sizeof i) != sizeof i) _exit(5);
  }
}

TEST_F(PrefStoreTest, AKilledWriterLosesNoCommittedFrameAndLeavesAReadableStore) {
  std::random_device seed;
  std::mt19937 rng(seed());
  std::uniform_int_distribution<int> delayMs(5, 400);
  int framesSeen = 0;
  for (int run = 0; run < 8; ++run) {
    const int delay = run == 0 ? 0 : delayMs(rng);  // run 0 kills during the first open
    SCOPED_TRACE("run " + std::to_string(run) + ", kill after " + std::to_string(delay) + " ms");
    const std::string path = (dir_ / ("run" + std::to_string(run)) / "prefs.db").string();

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(path, fds[1]);
    }
    close(fds[1]);

    int last = -1;
    auto readReports = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      int buf[1024];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) return false;
      EXPECT_EQ(n % static_cast<ssize_t>(sizeof(int)), 0);  // whole reports only
      for (ssize_t k = 0; k < n / static_cast<ssize_t>(sizeof(int)); ++k) {
        EXPECT_EQ(buf[k], last + 1);
        last = buf[k];
      }
      return true;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      readReports(static_cast<int>(left.count()));
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with exit code " << WEXITSTATUS(status);
    while (readReports(0)) {
    }
    close(fds[0]);
    framesSeen += last + 1;

    Log::Clear();
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(LoggedError()) << Log::Lines().front().text;
    EXPECT_TRUE(CorruptCopies(dir_ / ("run" + std::to_string(run))).empty());
    Snapshot found = Contents(store);
    if (found != StateAfter(last)) {
      EXPECT_EQ(found, StateAfter(last + 1)) << "last reported frame " << last;
    }
  }
  // The runs must have written something for the check to mean anything.
  RecordProperty("committed_frames", framesSeen);
  EXPECT_GT(framesSeen, 100);
}

}  // namespace
}  // namespace lumo
