#pragma once
// Set-up for the picture games' tests: the shell's test fixture (a clean
// world, preference store and log per test, frame helpers) and a content pack
// written for each test and served by the real content server on loopback.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server_process.hpp"
#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/ui/UI.h"
#include "games/pictures/common/PictureCommon.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::pictures::testing {

using shell::testing::ShellTest;
using shell::testing::SoundCount;

// A pack in a temporary folder. Record strings may use {{BASE}}, which the
// server replaces with its own address.
class TestPack {
 public:
  TestPack();
  ~TestPack();

  void Record(const std::string& code, const std::vector<std::string>& strings);
  void Media(const std::string& path, const std::vector<uint8_t>& bytes);  // path under /media/
  // A small picture of one colour, JPEG or PNG by the path's extension.
  void Picture(const std::string& path, int width = 48, int height = 27, Color colour = Color::Hex(0x3FB6F2));
  void Site(const std::string& path, const std::string& text);  // a web site page, "student/puzzle"
  // A fault by game code or path (see content-pack/README.md).
  void Fault(const std::string& key, nlohmann::json fault);

  // Starts the server and points the app's settings at it.
  bool Serve();
  const std::string& base() const { return server_.base_url(); }
  std::string url(const std::string& path) const { return base() + path; }
  // Everything the server received so far.
  nlohmann::json Requests() const;
  // Requests for a path, and record queries for a game code.
  int Count(const std::string& path) const;
  int CountCode(const std::string& gameCode) const;
  // The performance reports the server stored, oldest first.
  nlohmann::json Reports() const;
  // Codes of the record queries, in the order they arrived.
  std::vector<std::string> Codes() const;

 private:
  lumo::test::TempDir dir_;
  lumo::test::ServerProcess server_;
  nlohmann::json faults_ = nlohmann::json::object();
};

// The shell's fixture plus packs that live until the test ends: stopping a
// server the app still holds a connection to waits out the connection's
// keep-alive, so servers stop together at the end, oldest (idlest) first.
class PictureTest : public ShellTest {
 protected:
  // Frames until `done` holds, by 3000 frames and 30 s of real time both.
  static bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000, double seconds = 30) {
    return lumo::test::FramesUntil(done, maxFrames, seconds);
  }

  void TearDown() override {
    while (!packs_.empty()) packs_.erase(packs_.begin());
    ShellTest::TearDown();
  }
  TestPack& NewPack() {
    packs_.push_back(std::make_unique<TestPack>());
    return *packs_.back();
  }

 private:
  std::vector<std::unique_ptr<TestPack>> packs_;
};

// The content server's picture of a colour, as bytes (for tests that serve files).
std::vector<uint8_t> EncodedPicture(const std::string& extension, int width, int height, Color colour);

// A short tone as MPEG audio (made with sox once per run).
const std::vector<uint8_t>& ToneMp3();

}  // namespace lumo::pictures::testing
