// The warm start of the raster cache, as the desktop app goes through it:
// each "start" is a process of its own (the warm start happens once a run).
// A first start lists the files read before the first frame; the next one
// unpacks them ahead and hands out the same pixels; a list that no longer
// matches the files costs nothing but the time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/render/RasterCache.h"

using namespace lumo;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Pixels(int w, int h, int seed) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 31 + seed);
  return px;
}

// Runs `start` in a child process; its exit code is the number of failed checks.
int InChild(const std::function<int()>& start) {
  const pid_t pid = fork();
  if (pid == 0) _exit(start());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RasterCacheWarmStart, TheNextStartGetsTheFirstFramesPicturesUnpackedAheadAndTheSame) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("lumo-warm-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "cache/sprites");
  fs::create_directories(dir / "elsewhere");
  setenv("LUMO_CACHE_DIR", (dir / "cache").c_str(), 1);
  const std::string a = (dir / "cache/sprites/a.zst").string(), b = (dir / "cache/sprites/b.zst").string(),
                    late = (dir / "cache/sprites/late.zst").string(),
                    foreign = (dir / "elsewhere/a.zst").string();  // another build's folder
  ASSERT_TRUE(rastercache::Write(foreign, 64, 32, Pixels(64, 32, 5)));
  ASSERT_TRUE(rastercache::Write(a, 64, 32, Pixels(64, 32, 1)));
  ASSERT_TRUE(rastercache::Write(b, 16, 16, Pixels(16, 16, 2)));
  ASSERT_TRUE(rastercache::Write(late, 8, 8, Pixels(8, 8, 3)));
  const std::string list = (dir / "cache/first-frame-Splash.list").string();

  // A start reads a and b before its first frame, `late` after it.
  auto start = [&] {
    int failed = 0;
    rastercache::StartWarmUp("Splash");
    std::vector<uint8_t> px;
    failed += !(rastercache::Read(a, 64, 32, px) && px == Pixels(64, 32, 1));
    failed += !(rastercache::Read(b, 16, 16, px) && px == Pixels(16, 16, 2));
    failed += rastercache::Read(b, 8, 8, px);  // the wrong size is still refused
    rastercache::WarmUpDone();
    failed += !(rastercache::Read(late, 8, 8, px) && px == Pixels(8, 8, 3));
    rastercache::Flush();
    return failed;
  };
  const std::string expected = "64 32 " + a + "\n16 16 " + b + "\n";
  EXPECT_EQ(InChild(start), 0) << "a first start";
  EXPECT_EQ(ReadText(list), expected) << "the first frame's files, in order, and nothing read later";
  const auto written = fs::last_write_time(list);
  EXPECT_EQ(InChild(start), 0) << "a start from the list";
  EXPECT_EQ(fs::last_write_time(list), written) << "an unchanged list is not written again";
  // A start straight into another scene keeps a list of its own.
  EXPECT_EQ(InChild([&] {
              rastercache::StartWarmUp("BirdGame");
              std::vector<uint8_t> px;
              const bool ok = rastercache::Read(late, 8, 8, px);
              rastercache::WarmUpDone();
              rastercache::Flush();
              return ok ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadText(list), expected) << "another first scene changed the splash's list";
  EXPECT_EQ(ReadText((dir / "cache/first-frame-BirdGame.list").string()), "8 8 " + late + "\n");
  // The pictures are unpacked ahead: they are there even if their files are
  // gone by the time they are asked for. A file outside this installation's
  // folders is not unpacked ahead, even when listed.
  std::ofstream(list, std::ios::app) << "64 32 " << foreign << "\n";
  EXPECT_EQ(InChild([&] {
              rastercache::StartWarmUp("Splash");
              usleep(300 * 1000);  // the engine and the window starting
              fs::rename(a, a + ".away");
              fs::rename(foreign, foreign + ".away");
              std::vector<uint8_t> px;
              const bool ok = rastercache::Read(a, 64, 32, px) && px == Pixels(64, 32, 1) &&
                              !rastercache::Read(foreign, 64, 32, px);
              fs::rename(a + ".away", a);
              fs::rename(foreign + ".away", foreign);
              rastercache::WarmUpDone();
              rastercache::Flush();
              return ok ? 0 : 1;
            }),
            0);

  // The list goes stale: a listed file changed size, another is gone, lines are broken.
  ASSERT_TRUE(rastercache::Write(a, 32, 32, Pixels(32, 32, 4)));
  {
    std::ofstream out(list);
    out << "64 32 " << a << "\n16 16 " << (dir / "pictures/gone.zst").string() << "\nnot a line\n-3 9 " << b
        << "\n16 16\n";
  }
  EXPECT_EQ(InChild([&] {
              int failed = 0;
              rastercache::StartWarmUp("Splash");
              std::vector<uint8_t> px;
              failed += rastercache::Read(a, 64, 32, px);  // no longer that size
              failed += !(rastercache::Read(a, 32, 32, px) && px == Pixels(32, 32, 4));
              failed += !(rastercache::Read(b, 16, 16, px) && px == Pixels(16, 16, 2));
              rastercache::WarmUpDone();
              rastercache::Flush();
              return failed;
            }),
            0);
  EXPECT_EQ(ReadText(list), "32 32 " + a + "\n16 16 " + b + "\n") << "the list follows what was read";
  unsetenv("LUMO_CACHE_DIR");
  fs::remove_all(dir);
}

}  // namespace
