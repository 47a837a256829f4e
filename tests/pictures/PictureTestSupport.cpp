/*
 * Builds a content pack on disk, runs the content server on it and reads back what the server
 * recorded. Records, media and site pages are written as soon as they are added, while faults are
 * collected in memory and written by Serve, so they must be registered before it. Serve then
 * points the app's content, reporting and site settings at the server. The counting helpers fetch
 * the whole request list over HTTP at each call and filter it, so they reflect the moment they are
 * called.
 */
#include "PictureTestSupport.h"

#include <fstream>

#include "engine/core/Settings.h"
#include "engine/render/Texture.h"

namespace lumo::pictures::testing {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Creates the parent folders first, because a file stream does not. The temporary stream closes at
// the end of its statement, so the text is on disk before the caller goes on.
void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

std::vector<uint8_t> EncodedPicture(const std::string& extension, int width, int height, Color colour) {
  Texture2D t(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) t.SetPixel(x, y, colour);
  // Only an exact ".png" gives PNG; every other extension, ".PNG" included, gives JPEG at quality
  // 90.
  return extension == ".png" ? t.EncodeToPNG() : t.EncodeToJPG(90);
}

const std::vector<uint8_t>& ToneMp3() {
  static const std::vector<uint8_t> bytes = [] {
    // The process id keeps test programs running side by side from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("lumo-pictures-tone-" + std::to_string(::getpid()) + ".mp3");
    const std::string cmd = std::string(LUMO_SOX) + " -n -r 22050 -c 1 '" + file.string() + "' synth 0.3 sine 440";
    std::vector<uint8_t> out;
    // If sox fails the result stays empty, and the static keeps that empty result for the rest of
    // the run.
    if (std::system(cmd.c_str()) == 0) {
      std::ifstream in(file, std::ios::binary);
      out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    // The error code overload keeps a missing file from throwing.
    fs::remove(file, ec);
    return out;
  }();
  return bytes;
}

TestPack::TestPack() {
  fs::create_directories(dir_.path() / "records");
  fs::create_directories(dir_.path() / "media");
  WriteText(dir_.path() / "settings.json", "{}");
}

// Stops the server while its pack folder still exists, since members are destroyed after this
// body.
TestPack::~TestPack() { server_.stop(); }

void TestPack::Record(const std::string& code, const std::vector<std::string>& strings) {
  json list = json::array();
  // Ids count from zero under the code: two strings under "A" become "A/0" and "A/1".
  for (std::size_t i = 0; i < strings.size(); ++i)
    list.push_back({{"data_id", code + "/" + std::to_string(i)}, {"data_string", strings[i]}});
  WriteText(dir_.path() / "records" / (code + ".json"), json{{"Gdata", list}}.dump());
}

void TestPack::Media(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::path p = dir_.path() / "media" / path;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}

void TestPack::Picture(const std::string& path, int width, int height, Color colour) {
  Media(path, EncodedPicture(fs::path(path).extension().string(), width, height, colour));
}

void TestPack::Site(const std::string& path, const std::string& text) { WriteText(dir_.path() / "site" / path, text); }

void TestPack::Fault(const std::string& key, json fault) { faults_[key] = std::move(fault); }

bool TestPack::Serve() {
  if (!faults_.empty()) WriteText(dir_.path() / "faults.json", faults_.dump());
  if (!server_.start(LUMO_SERVER_BIN, {"--pack", dir_.path().string(), "--db", (dir_.path() / "server.db").string(),
                                       "--test-endpoints"})) {
    // Records the failure without leaving the calling test, so callers assert on the returned
    // value to stop there.
    ADD_FAILURE() << "the content server did not start: " << server_.error();
    return false;
  }
  Settings::Override("LUMO_CONTENT_URL", server_.base_url());
  Settings::Override("LUMO_REPORTING_URL", server_.base_url());
  Settings::Override("LUMO_SITE_URL", server_.base_url());
  return true;
}

namespace {
json GetJson(const lumo::test::ServerProcess& server, const char* path) {
  httplib::Client client(server.host(), server.port());
  auto res = client.Get(path);
  // No answer or another status reads as an empty list, so a count of 0 can also mean the server
  // was not reached. A body that is not JSON gives a discarded value instead of an exception.
  if (!res || res->status != 200) return json::array();
  return json::parse(res->body, nullptr, false);
}
}  // namespace

json TestPack::Requests() const { return GetJson(server_, "/test/requests"); }
json TestPack::Reports() const { return GetJson(server_, "/test/reports"); }

int TestPack::Count(const std::string& path) const {
  int n = 0;
  for (const json& r : Requests())
    if (r.value("path", "") == path) ++n;
  return n;
}

std::vector<std::string> TestPack::Codes() const {
  std::vector<std::string> out;
  for (const json& r : Requests()) {
    if (r.value("path", "") != "/App/Get.php") continue;
    std::string q = r.value("query", "");
    auto at = q.find("game_code=");
    if (at == std::string::npos) continue;
    // The 10 is the length of "game_code=". From "a=1&game_code=XY&b=2" this leaves "XY&b=2", and
    // the next line cuts it to "XY"; with no '&' the whole rest is kept. Percent escapes are not
    // decoded.
    std::string code = q.substr(at + 10);
    out.push_back(code.substr(0, code.find('&')));
  }
  return out;
}

int TestPack::CountCode(const std::string& gameCode) const {
  int n = 0;
  for (const std::string& c : Codes())
    if (c == gameCode) ++n;
  return n;
}

}  // namespace lumo::pictures::testing
