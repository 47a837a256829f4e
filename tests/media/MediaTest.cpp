// Picture files and downloads into textures and clips: real files in a temp
// data folder, a real HTTP server on loopback, and a real crash (SIGKILL) in
// the middle of a cache write.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/media/Downloads.h"
#include "engine/media/PictureFile.h"
#include "engine/net/HttpClient.h"
#include "tests/media/Noise.h"

// POSIX leaves it to the program to declare this variable. It is passed on so that the spawned
// helper runs with the same environment as the test.
extern char** environ;

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that can't be opened gives an empty vector rather than an error, so a comparison with
// real content then fails.
std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held before. The data is flushed when the stream is destroyed at the end
// of the function.
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A picture with flat areas, so JPEG keeps its colours close.
std::shared_ptr<Texture2D> Quarters() {
  auto t = std::make_shared<Texture2D>(64, 32);
  // For y below 16 the left half is red and the right half blue; from 16 up they are green and
  // yellow. The borders fall on multiples of 16, so they line up with JPEG's blocks and colours
  // don't bleed across them.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      t->SetPixel(x, y, x < 32 ? (y < 16 ? Color(1, 0, 0) : Color(0, 1, 0)) : (y < 16 ? Color(0, 0, 1) : Color(1, 1, 0)));
  return t;
}

// Alpha is left out, as JPEG does not store it.
void ExpectClose(Color a, Color b, float tol) {
  EXPECT_NEAR(a.r, b.r, tol);
  EXPECT_NEAR(a.g, b.g, tol);
  EXPECT_NEAR(a.b, b.b, tol);
}

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // The process id keeps test programs running at the same time out of each other's folders.
    // Anything left there by an earlier process with the same id is removed first.
    dir_ = fs::temp_directory_path() / ("lumo-media-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // From here on PictureFile::PathInData resolves to the temp folder. TearDown drops the
    // override again, so it does not reach other tests.
    Settings::Override("LUMO_DATA_DIR", dir_.string());
  }
  void TearDown() override {
    Settings::ClearOverrides();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(MediaTest, PngAndJpegFilesInTheDataFolderReadBack) {
  auto pic = Quarters();
  // One path has a leading slash and the other has none: both must end up below the data folder.
  // The Stories folder does not exist yet, so saving has to create it.
  const std::string png = PictureFile::PathInData("/Stories/7.png");
  const std::string jpg = PictureFile::PathInData("Stories/7.jpg");
  EXPECT_EQ(png, (dir_ / "Stories" / "7.png").string());
  std::string error;
  ASSERT_TRUE(PictureFile::SavePNG(*pic, png, &error)) << error;
  ASSERT_TRUE(PictureFile::SaveJPG(*pic, jpg, 75, &error)) << error;
  // The JPEG is the picture at quality 75, as the texture encodes it.
  EXPECT_EQ(Bytes(jpg), pic->EncodeToJPG(75));

  auto fromPng = PictureFile::Load(png, &error);
  ASSERT_TRUE(fromPng) << error;
  ASSERT_EQ(fromPng->width(), 64);
  ASSERT_EQ(fromPng->height(), 32);
  // PNG is lossless, so every pixel must match exactly. The JPEG below is compared with a
  // tolerance.
  EXPECT_EQ(fromPng->pixels(), pic->pixels());

  auto fromJpg = PictureFile::Load(jpg, &error);
  ASSERT_TRUE(fromJpg) << error;
  ASSERT_EQ(fromJpg->width(), 64);
  // One point well inside each quarter: red, blue, green and yellow in this order.
  for (auto [x, y] : {std::pair{8, 4}, {56, 4}, {8, 28}, {56, 28}}) ExpectClose(fromJpg->GetPixel(x, y), pic->GetPixel(x, y), 0.1f);

  // Saving again replaces the file; no temporary files stay behind.
  auto other = testing::Noise(16, 16, 3);
  ASSERT_TRUE(PictureFile::SavePNG(*other, png, &error));
  // The first picture was 64 wide, so a width of 16 shows that the new one is read.
  EXPECT_EQ(PictureFile::Load(png)->width(), 16);
  for (auto& e : fs::directory_iterator(dir_ / "Stories")) EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos);

  EXPECT_TRUE(PictureFile::Delete(png));
  EXPECT_FALSE(PictureFile::Load(png, &error));
  EXPECT_NE(error.find("no such file"), std::string::npos);
}

TEST_F(MediaTest, APictureCutShortIsACleanError) {
  auto pic = Quarters();
  // Both are encoded once and used whole at the end, to show that the cut cases fail because of
  // the cut and not because of the pictures.
  const std::vector<uint8_t> png = pic->EncodeToPNG(), jpg = pic->EncodeToJPG(75);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // A PNG's end chunk is 12 bytes: length, type and checksum of 4 bytes each, with no data. A
  // JPEG's end marker is 2 bytes. These two cases lose no picture data at all and must still be
  // refused.
  std::vector<Case> cases = {
      {"png, half", {png.begin(), png.begin() + png.size() / 2}},
      {"png, without its end chunk", {png.begin(), png.end() - 12}},
      {"jpeg, half", {jpg.begin(), jpg.begin() + jpg.size() / 2}},
      {"jpeg, without its end marker", {jpg.begin(), jpg.end() - 2}},
      {"jpeg, header only", {jpg.begin(), jpg.begin() + 200}},
      {"not a picture", std::vector<uint8_t>(300, 'x')},
      {"empty", {}},
  };
  for (auto& c : cases) {
    const fs::path file = dir_ / "cut.bin";
    WriteBytes(file, c.bytes);
    std::string error;
    EXPECT_FALSE(PictureFile::Load(file.string(), &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // The same bytes go through the download path, which must refuse them just as the file path
    // does.
    DownloadHandlerTexture handler;
    // Without this the message from the file check would still be there and satisfy the last
    // expectation.
    error.clear();
    EXPECT_FALSE(handler.OnComplete(c.bytes, error)) << c.what;
    EXPECT_FALSE(handler.texture()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The whole pictures pass the same checks.
  EXPECT_TRUE(PictureFile::Decode(png));
  EXPECT_TRUE(PictureFile::Decode(jpg));
}

// An HTTP server on loopback serving pictures and sounds.
class MediaServer {
 public:
  // The handler below captures its own copy of the map, so the caller's argument need not outlive
  // the constructor.
  explicit MediaServer(std::map<std::string, std::pair<std::vector<uint8_t>, std::string>> files) {
    // Each connection serves a single request and is then closed, so no idle connection lingers
    // when the server stops.
    server_.set_keep_alive_max_count(1);
    // The pattern also takes in slashes, so "letters/1.mp3" is one name. A query is not part of
    // the matched path, so "?v=2" finds the same file.
    server_.Get(R"(/media/(.+))", [files](const httplib::Request& req, httplib::Response& res) {
      auto it = files.find(req.matches[1]);
      if (it == files.end()) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
      }
      res.set_content(std::string(it->second.first.begin(), it->second.first.end()), it->second.second);
    });
    // The system picks a free port. Binding happens before the thread starts, so the port is known
    // by the time Url is called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~MediaServer() {
    // The thread sits in the listen call until the server is stopped, so joining first would never
    // return.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(port_) + "/media/" + name; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Sends the request and polls the client on this thread until it is done, for at most 10 s. The
// ASSERT leaves only this function, so callers go on to check the result themselves.
void Finish(const std::shared_ptr<WebRequest>& r) {
  r->Send();
  auto until = std::chrono::steady_clock::now() + 10s;
  while (!r->IsDone() && std::chrono::steady_clock::now() < until) {
    HttpClient::Instance().Poll();
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(r->IsDone());
}

TEST_F(MediaTest, DownloadsBecomeTexturesAndClips) {
  // Makes half a second of a 440 Hz mono tone and encodes it as MP3. The && passes on a failure of
  // either tool as a nonzero status.
  ASSERT_EQ(std::system((std::string(LUMO_SOX) + " -n -r 22050 -c 1 '" + (dir_ / "t.wav").string() +
                         "' synth 0.5 sine 440 && " + LUMO_LAME + " --quiet '" + (dir_ / "t.wav").string() + "' '" +
                         (dir_ / "t.mp3").string() + "'")
                            .c_str()),
            0);
  auto pic = Quarters();
  const auto jpg = pic->EncodeToJPG(75);
  MediaServer server({{"pic.png", {pic->EncodeToPNG(), "image/png"}},
                      {"pic.jpg", {jpg, "image/jpeg"}},
                      {"cut.jpg", {{jpg.begin(), jpg.begin() + jpg.size() / 2}, "image/jpeg"}},
                      {"letters/1.mp3", {Bytes(dir_ / "t.mp3"), "audio/mpeg"}},
                      {"noise.mp3", {std::vector<uint8_t>(2000, 'x'), "audio/mpeg"}}});

  for (const char* name : {"pic.png", "pic.jpg"}) {
    auto r = WebRequestTexture::GetTexture(server.Url(name));
    Finish(r);
    ASSERT_EQ(r->result(), WebResult::Success) << name << ": " << r->error();
    auto tex = DownloadHandlerTexture::GetContent(*r);
    ASSERT_TRUE(tex) << name;
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->height(), 32);
    // The point (56, 28) lies in the yellow quarter. The tolerance is there for the JPEG; the PNG
    // goes through the same check.
    ExpectClose(tex->GetPixel(56, 28), Color(1, 1, 0), 0.1f);
  }

  auto cut = WebRequestTexture::GetTexture(server.Url("cut.jpg"));
  Finish(cut);
  // The transfer itself went well here and only the decoding failed. That is reported apart from
  // the 404 below, which is a ProtocolError.
  EXPECT_EQ(cut->result(), WebResult::DataProcessingError);
  EXPECT_NE(cut->error().find("cut short"), std::string::npos) << cut->error();
  EXPECT_FALSE(DownloadHandlerTexture::GetContent(*cut));

  auto missing = WebRequestTexture::GetTexture(server.Url("none.png"));
  Finish(missing);
  EXPECT_EQ(missing->result(), WebResult::ProtocolError);
  EXPECT_FALSE(DownloadHandlerTexture::GetContent(*missing));

  auto sound = WebRequestMultimedia::GetAudioClip(server.Url("letters/1.mp3?v=2"), AudioType::MPEG);
  Finish(sound);
  ASSERT_EQ(sound->result(), WebResult::Success) << sound->error();
  auto clip = DownloadHandlerAudioClip::GetContent(*sound);
  ASSERT_TRUE(clip);
  // MP3 works in whole frames and adds some padding, so the clip can come out a little longer than
  // the 0.5 s that went in.
  EXPECT_NEAR(clip->length(), 0.5f, 0.1f);
  // The name is the last part of the URL path, without its extension and without the query.
  EXPECT_EQ(clip->name, "1");

  auto noise = WebRequestMultimedia::GetAudioClip(server.Url("noise.mp3"));
  Finish(noise);
  EXPECT_EQ(noise->result(), WebResult::DataProcessingError);
  EXPECT_FALSE(DownloadHandlerAudioClip::GetContent(*noise));
}

TEST_F(MediaTest, ACrashMidWriteLeavesTheOldFileOrTheNewOne) {
  // The helper writes picture A, then B, then A ... over one cache file,
  // until it is killed with SIGKILL while a temporary file is being filled.
  constexpr int kSize = 1024;
  // Noise hardly compresses, so the file stays in the megabytes and its writing takes long enough
  // to be interrupted. The seeds 1 and 2 have to give the same two pictures as the helper writes,
  // because the files are compared byte by byte.
  const std::vector<uint8_t> a = testing::Noise(kSize, kSize, 1)->EncodeToPNG();
  const std::vector<uint8_t> b = testing::Noise(kSize, kSize, 2)->EncodeToPNG();
  ASSERT_GT(a.size(), 3u << 20);  // a big write: megabytes
  const fs::path target = dir_ / "Videos" / "12.png";
  fs::create_directories(target.parent_path());
  // The target holds a whole picture from the start, so a kill in the first round also has an old
  // file to leave behind.
  WriteBytes(target, a);

  // Counts the rounds in which a partly written file was seen before the kill.
  int midWrite = 0;
  for (int round = 0; round < 6; ++round) {
    std::string path = target.string(), size = std::to_string(kSize);
    // posix_spawn takes non-const strings and an array that ends in a null pointer. The path and
    // size strings stay alive in this scope until the call is over.
    char* argv[] = {const_cast<char*>(LUMO_WRITE_HELPER), path.data(), size.data(), nullptr};
    pid_t pid;
    // posix_spawn returns the error number itself, so 0 is the only success.
    ASSERT_EQ(posix_spawn(&pid, LUMO_WRITE_HELPER, nullptr, nullptr, argv, environ), 0);
    // Wait until a write is under way (a file in the folder holds part of a
    // picture), let it go on a little (a different moment each round), kill.
    auto until = std::chrono::steady_clock::now() + 10s;
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < until) {
      for (auto& e : fs::directory_iterator(target.parent_path())) {
        // A temporary file can vanish between being listed and being measured. The error code
        // turns that into a skipped entry instead of an exception.
        std::error_code ec;
        auto n = fs::file_size(e.path(), ec);
        // A finished file has the size of one of the two pictures. Any other size above zero means
        // that a write is in progress.
        if (!ec && n > 0 && n != a.size() && n != b.size()) seen = true;
      }
      if (!seen) std::this_thread::sleep_for(100us);
    }
    // Gives 0, 300, 600 and so on up to 1500 microseconds, so the kills land at different points
    // of the write.
    std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    // Waits until the process is really gone, so nothing can change the folder while the target is
    // read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
    if (seen) ++midWrite;

    // Later rounds start from whatever this one left, which may be either picture. That is why
    // both are accepted.
    const auto now = Bytes(target);
    EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes, neither picture";
    EXPECT_TRUE(PictureFile::Load(target.string())) << "round " << round;
  }
  // If the kills had missed the writes, the checks above would pass without proving anything, so
  // at least half of the six rounds must have caught one.
  EXPECT_GE(midWrite, 3) << "the writer was seldom caught in the middle of a write";
}

}  // namespace
}  // namespace lumo
