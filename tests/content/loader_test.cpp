// The loader life cycle against a real HTTP server on loopback, driven by frames.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "content/Keys.h"
#include "content/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::content {
namespace {

// The server answers on its own thread while the client is polled from the frame loop, so a
// request makes progress here as Run steps frames. The game_code in the address picks the answer.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    PlayerPrefs::DeleteAll();
    Log::Clear();
    hook_ = World::Get().AddHook(FramePhase::BeginFrame, 0, "http", [] { HttpClient::Instance().Poll(); });
    server_.Get("/App/Get.php", [](const httplib::Request& req, httplib::Response& res) {
      std::string code = req.get_param_value("game_code");
      if (code == "ok") {
        res.set_content(R"({"Gdata":[{"data_id":"1","data_string":"عنوان"},{"data_id":"2","data_string":" ب، ت "}]})",
                        "application/json");
      } else if (code == "empty") {
        res.set_content(R"({"Gdata":[]})", "application/json");
      } else if (code == "huge" || code == "atcap") {
        // A well-formed record list of exactly the cap, or one byte more.
        const std::string head = R"({"Gdata":[{"data_id":"1","data_string":")", tail = R"("}]})";
        // The head is 40 bytes and the tail 4, so the filler is the size less 44 and the whole
        // body has exactly the wanted length.
        const std::size_t size = kMaxRecordAnswerBytes + (code == "huge" ? 1 : 0);
        std::string body = head + std::string(size - head.size() - tail.size(), 'a') + tail;
        if (req.get_param_value("chunked") == "1") {
          res.set_chunked_content_provider("application/json", [body](std::size_t offset, httplib::DataSink& sink) {
            // The provider is called again with a growing offset, after the handler has returned,
            // which is why it holds its own copy of the body. A body at the cap goes out in blocks
            // of up to 65536 bytes; the huge one has a single byte left over.
            if (offset >= body.size()) {
              sink.done();
              return true;
            }
            return sink.write(body.data() + offset, std::min<std::size_t>(65536, body.size() - offset));
          });
        } else {
          res.set_content(body, "application/json");
        }
      } else if (code == "broken") {
        res.set_content(R"({"Gdata":[{"data_str)", "application/json");
      } else {
        // Any code not listed above, such as "down", gets a server error.
        res.status = 500;
        res.set_content("oops", "text/plain");
      }
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so port_ is known and fixed by then. The loop
    // below waits until the server runs, so that no test sends a request or stops it too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // Stopping makes listen_after_bind return. Joining first would wait forever.
    server_.stop();
    thread_.join();
    World::Get().RemoveHook(hook_);
    World::Get().Reset();
  }
  std::string Url(const std::string& code) { return "http://127.0.0.1:" + std::to_string(port_) + "/App/Get.php?game_code=" + code + "&lumo="; }

  // Runs a loader routine to its end, frame by frame (bounded).
  FetchResult Run(const std::string& url, FetchOptions options) {
    // An empty component that exists to own the coroutine.
    struct Host : Component {};
    auto* host = GameObject::Create("loader")->AddComponent<Host>();
    FetchResult result;
    bool done = false;
    // The lambda captures nothing on purpose: captures would live in the lambda object, which is
    // gone after this statement, while parameters are copied into the coroutine's frame. The two
    // pointers refer to locals of Run, which must outlive the routine.
    host->StartCoroutine([](std::string u, FetchOptions o, FetchResult* out, bool* fin) -> Task {
      *out = co_await FetchRecords(u, o);
      *fin = true;
    }(url, options, &result, &done));
    // At least 1 ms passes per frame, so an unfinished routine gets no less than 2 seconds before
    // the check below fails.
    for (int i = 0; i < 2000 && !done; ++i) {
      World::Get().Frame(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
    return result;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  int hook_ = 0;
};

constexpr RecordToKey kPlan[] = {{0, keys::Data0, StoreAs::Text}, {1, keys::TrueLettres, StoreAs::Trimmed}};

TEST_F(LoaderTest, SuccessParsesAndStores) {
  FetchResult r = Run(Url("ok"), {});
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(StoreRecords(r.list, kPlan));
  // Trimming takes the outer spaces; the one after the Arabic comma stays.
  EXPECT_EQ(PlayerPrefs::GetString(keys::TrueLettres), "ب، ت");
  EXPECT_EQ(PlayerPrefs::GetString(keys::Data0), "عنوان");
}

TEST_F(LoaderTest, SilentStyleIgnoresServerErrors) {
  FetchResult r = Run(Url("down"), {});
  EXPECT_FALSE(r.ok);
  // A 500 answer counts as a transport failure, just like a refused connection.
  EXPECT_TRUE(r.transportFailed);
  for (const LogLine& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(LoaderTest, LoggedStyleNamesTheStepAndTheEmptyAnswer) {
  FetchOptions logged;
  logged.judging = Judging::Logged;
  logged.failPrefix = "Error fetching initial data: ";
  EXPECT_FALSE(Run(Url("down"), logged).ok);
  EXPECT_TRUE(Log::Contains("Error fetching initial data: "));
  EXPECT_FALSE(Run(Url("empty"), logged).ok);
  EXPECT_TRUE(Log::Contains("No data available in the initial JSON response."));
  // The silent style accepts an empty list; its first read then stops the loader.
  FetchResult silentEmpty = Run(Url("empty"), {});
  EXPECT_TRUE(silentEmpty.ok);
  EXPECT_FALSE(StoreRecords(silentEmpty.list, kPlan));
}

TEST_F(LoaderTest, BodyThatIsNotARecordListEndsTheRoutine) {
  FetchResult r = Run(Url("broken"), {});
  EXPECT_FALSE(r.ok);
  // The answer did arrive, so the fault lies in its body and not in the transport.
  EXPECT_FALSE(r.transportFailed);
  EXPECT_TRUE(Log::Contains("The answer is not a record list"));
}

// A record answer past the cap is malformed: refused, with its address in the
// log, and not held, whether its length is announced or not.
TEST_F(LoaderTest, AnswerLargerThanTheCapIsRefusedAsMalformed) {
  // With "0" the server announces the length up front; with "1" the size shows only as the blocks
  // come in. Both paths must stop at the same cap.
  for (const char* chunked : {"0", "1"}) {
    SCOPED_TRACE(std::string("chunked ") + chunked);
    for (Judging judging : {Judging::Silent, Judging::Logged}) {
      Log::Clear();
      FetchOptions options;
      options.judging = judging;
      const std::string url = Url("huge") + "&chunked=" + chunked;
      FetchResult r = Run(url, options);
      EXPECT_FALSE(r.ok);
      EXPECT_FALSE(r.transportFailed);
      ASSERT_TRUE(r.request);
      EXPECT_TRUE(r.request->bytes().empty());
      // The number is spelled out, so a change of kMaxRecordAnswerBytes needs a change here too.
      EXPECT_TRUE(Log::Contains("The answer is not a record list: The answer is larger than 4194304 bytes (" + url + ")"));
    }
    FetchResult atCap = Run(Url("atcap") + "&chunked=" + chunked, {});
    ASSERT_TRUE(atCap.ok) << atCap.error;
    // The cap is inclusive: 4194304 bytes are accepted, and the one record holds the 4194304 - 44
    // = 4194260 filler letters.
    EXPECT_EQ(atCap.list.At(0)->size(), kMaxRecordAnswerBytes - 44);
  }
}

TEST_F(LoaderTest, RefusedConnectionIsATransportFailure) {
  // Relies on nothing listening on port 1 of this machine.
  FetchResult r = Run("http://127.0.0.1:1/App/Get.php?game_code=x&lumo=", {});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.transportFailed);
}

}  // namespace
}  // namespace lumo::content
