// Pictures decode away from the frame: a download handler that asks for it
// works on an engine worker thread, the request stays in progress until the
// work is back, and the result is handed over on the main thread by the
// client's Poll. Against the real content server.
#include <future>

#include "PictureTestSupport.h"
#include "engine/media/Downloads.h"

namespace lumo::pictures {
namespace {

using testing::TestPack;

// Records where it ran; waits for the test's go before it finishes.
class GatedHandler : public DownloadHandler {
 public:
  explicit GatedHandler(std::shared_future<void> go) : go_(std::move(go)) {}
  bool OnComplete(const std::vector<uint8_t>& body, std::string& error) override {
    thread = std::this_thread::get_id();
    go_.wait();
    bytes = body.size();
    return true;
  }
  bool worksOffThread() const override { return true; }
  std::thread::id thread;
  std::size_t bytes = 0;

 private:
  std::shared_future<void> go_;
};

class OffThreadTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    TestPack& pack = NewPack();
    pack.Picture("p/1.png", 300, 200, Color::Hex(0x7CCB3A));
    pack.Media("p/broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'});
    ASSERT_TRUE(pack.Serve());
    pack_ = &pack;
  }
  // Polls until the transfer itself has ended (the handler may still work).
  static bool UntilTransferred(uint64_t before) {
    return FramesUntil([before] { return HttpClient::Instance().completedCount() > before; });
  }
  TestPack* pack_ = nullptr;
};

TEST_F(OffThreadTest, TheHandlerWorksOnAWorkerAndTheResultComesBackOnThePoll) {
  std::promise<void> go;
  auto req = WebRequest::Get(pack_->url("/media/p/1.png"));
  req->SetDownloadHandler(std::make_unique<GatedHandler>(go.get_future().share()));
  auto* handler = static_cast<GatedHandler*>(req->downloadHandler());
  const uint64_t before = HttpClient::Instance().completedCount();
  req->Send();
  ASSERT_TRUE(UntilTransferred(before));
  // The body is here, the handler is busy: the request is still in progress.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(req->IsDone());
  EXPECT_EQ(req->result(), WebResult::InProgress);
  EXPECT_GT(HttpClient::Instance().InFlight(), 0) << "the driver keeps time with the work";
  go.set_value();
  ASSERT_TRUE(FramesUntil([&] { return req->IsDone(); }));
  EXPECT_EQ(req->result(), WebResult::Success);
  EXPECT_EQ(req->downloadHandler(), handler) << "the handler is back with its request";
  EXPECT_NE(handler->thread, std::this_thread::get_id());
  EXPECT_GT(handler->bytes, 0u);
  EXPECT_FALSE(req->bytes().empty());
  EXPECT_EQ(HttpClient::Instance().InFlight(), 0);
}

TEST_F(OffThreadTest, ARequestLetGoWhileItsPictureDecodesLeavesNothingBehind) {
  std::promise<void> go;
  auto req = WebRequest::Get(pack_->url("/media/p/1.png"));
  req->SetDownloadHandler(std::make_unique<GatedHandler>(go.get_future().share()));
  const uint64_t before = HttpClient::Instance().completedCount();
  req->Send();
  ASSERT_TRUE(UntilTransferred(before));
  Frame();
  req.reset();  // the scene was left
  go.set_value();
  for (int i = 0; i < 30; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(HttpClient::Instance().InFlight(), 0);
}

TEST_F(OffThreadTest, TexturesDecodeOffTheFrameWithTheSameResults) {
  struct Case {
    const char* path;
    WebResult result;
    const char* error;  // part of the error text
  };
  for (const Case& c : {Case{"/media/p/1.png", WebResult::Success, ""},
                        Case{"/media/p/broken.jpg", WebResult::DataProcessingError, "cannot decode the picture"},
                        Case{"/media/p/missing.png", WebResult::ProtocolError, "404"}}) {
    SCOPED_TRACE(c.path);
    auto req = WebRequestTexture::GetTexture(pack_->url(c.path));
    req->Send();
    ASSERT_TRUE(FramesUntil([&] { return req->IsDone(); }));
    EXPECT_EQ(req->result(), c.result);
    EXPECT_NE(req->error().find(c.error), std::string::npos) << req->error();
    auto texture = DownloadHandlerTexture::GetContent(*req);
    EXPECT_EQ(texture != nullptr, c.result == WebResult::Success);
    if (texture) EXPECT_EQ(texture->width(), 300);
  }
}

}  // namespace
}  // namespace lumo::pictures
