// The clip generator that lumo_add_clips runs: manifest errors are reported
// with their line and stop the configure step; recipes are rewritten only when
// their line changed (that is what keeps clip builds incremental); a failed
// render leaves no clip behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  // Stays -1 when the shell cannot be started, and tool() also sets it when the child did not exit
  // normally. Since -1 would satisfy a check for "not 0", the failure tests look at the output as
  // well.
  int status = -1;
  std::string output;
};

// Makes one shell word of any text without a NUL. A quote inside closes the quoted part, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ToolRun tool(const std::string& verb, const fs::path& a, const fs::path& b) {
  // The verb goes in unquoted, so it must be a plain word. 2>&1 is needed because popen reads
  // standard output alone, and the error messages have to reach r.output too.
  std::string cmd = quote(LUMO_PYTHON) + " " + quote(LUMO_CLIPS_TOOL) + " " + verb + " " + quote(a.string()) + " " +
                    quote(b.string()) + " 2>&1";
  ToolRun r;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, f)) r.output.append(buf, n);
  // The pipe is read to its end first; pclose then waits for the child and returns a wait status,
  // which has to be unpacked to get the exit code.
  int st = pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class ClipTool : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    // Each test gets a directory named after itself. It is emptied before the test and not after,
    // so the files of a run can be looked at until the next one.
    dir = fs::path(LUMO_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  fs::path write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the tool reads the file.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
};

TEST_F(ClipTool, BadManifestLinesAreRejectedWithTheirLine) {
  struct Case {
    const char* manifest;
    const char* message;
  } cases[] = {
      {"# header\nok\tspeech\tنَعَمْ\nbad/name\tspeech\tنَعَمْ\n", "manifest.tsv:3: clip name 'bad/name' holds a character"},
      {"x\tnoise\tsomething\n", "manifest.tsv:1: unknown kind 'noise'"},
      {"x\tspeech\n", "manifest.tsv:1: expected 3 or 4 tab-separated columns, found 2"},
      {"x\tspeech\tأ\n\nx\tsynth\tsynth 0.1 sine 440\n", "manifest.tsv:3: clip 'x' is already defined on line 1"},
      {"x\tspeech\tأ\tloud=1\n", "manifest.tsv:1: unknown option 'loud=1'"},
      {"x\tsynth\t   \n", "manifest.tsv:1: clip 'x' has no text or recipe"},
      {"x\tmusic\tnowhere.json\n", "score file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    fs::path m = write("manifest.tsv", c.manifest);
    ToolRun r = tool("split", m, dir / "recipes");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(ClipTool, SplitRewritesOnlyTheRecipesThatChanged) {
  const std::string a = "a\tspeech\tبَاءْ\n", b = "b\tsynth\tsynth 0.1 sine 440\n";
  fs::path m = write("manifest.tsv", a + b);
  fs::path rec = dir / "recipes";
  ToolRun r = tool("split", m, rec);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "a|.wav|\nb|.wav|\n");

  // Age both recipes, then split again with only b changed.
  const auto old = fs::last_write_time(rec / "a.recipe") - std::chrono::hours(1);
  // An hour is far more than any file system's time step, so a rewritten recipe gets a clearly
  // later time.
  fs::last_write_time(rec / "a.recipe", old);
  fs::last_write_time(rec / "b.recipe", old);
  write("manifest.tsv", a + "b\tsynth\tsynth 0.2 sine 440\n");
  r = tool("split", m, rec);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(fs::last_write_time(rec / "a.recipe"), old) << "unchanged clip would be rebuilt";
  EXPECT_GT(fs::last_write_time(rec / "b.recipe"), old) << "changed clip would not be rebuilt";
}

TEST_F(ClipTool, RendersASpeechClipAndAFailedRenderLeavesNoFile) {
  fs::path m = write("manifest.tsv",
                     "word\tspeech\tبَاءْ\n"
                     "broken\tsynth\tsynth 0.1 sine 440 nosucheffect 3\n");
  fs::path rec = dir / "recipes";
  // The unknown effect must not fail the split; it is found when that recipe is built.
  ASSERT_EQ(tool("split", m, rec).status, 0);

  ToolRun ok = tool("build", rec / "word.recipe", dir / "out" / "word.wav");
  ASSERT_EQ(ok.status, 0) << ok.output;
  // A bare WAV header is 44 bytes, so this size shows that samples were written.
  EXPECT_GT(fs::file_size(dir / "out" / "word.wav"), 4000u);

  ToolRun bad = tool("build", rec / "broken.recipe", dir / "out" / "broken.wav");
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.output.find("nosucheffect"), std::string::npos) << bad.output;
  EXPECT_FALSE(fs::exists(dir / "out" / "broken.wav"));
  EXPECT_FALSE(fs::exists(dir / "out" / "broken.wav.part"));
}

}  // namespace
