// Push messages end to end: the content server's stand-in push service on
// loopback, the desktop push backend fetching from it, and the app's push
// receiver logging what arrives; the registration token is never logged,
// neither by the app nor in the server's request log.
#include <httplib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "server_process.hpp"
#include "services/Reminder.h"

namespace lumo::services {
namespace {

using nlohmann::json;

class PushTest : public testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ASSERT_TRUE(server.start(LUMO_SERVER_BIN, {"--pack", LUMO_PACK_DIR, "--db", (tmp() / "server.db").string(),
                                               "--test-endpoints"}))
        << server.error();
    Settings::Override("LUMO_CONTENT_URL", server.base_url());
    Settings::Override("LUMO_PUSH_URL", "");
    auto desktop = std::make_unique<notify::PushMessaging>(service::Backend::Desktop, (tmp() / "push").string());
    push = desktop.get();
    notify::PushMessaging::Install(std::move(desktop));
  }
  // The operator's side: one message posted to the test endpoint.
  httplib::Result Send(const json& message) {
    httplib::Client c(server.host(), server.port());
    return c.Post("/test/push", message.dump(), "application/json");
  }

  lumo::test::ServerProcess server;
  notify::PushMessaging* push = nullptr;
};

TEST_F(PushTest, APostedMessageReachesTheAppAndTheTokenStaysSecret) {
  GameObject::Create("Push")->AddComponent<Pushnotification>();
  ASSERT_TRUE(Until([] { return Log::Contains("Received Registration Token"); }));
  EXPECT_EQ(push->pollUrl(), server.base_url() + "/push/poll");

  // To this device by its token, then to every device that has registered.
  auto one = Send({{"to", push->token()}, {"from", "lumo-operator"}, {"title", "مرحبا"}, {"data", {{"a", 1}}}});
  ASSERT_TRUE(one);
  EXPECT_EQ(json::parse(one->body)["queued"], 1);
  ASSERT_TRUE(Until([] { return Log::Contains("Received a new message from: lumo-operator"); }));
  auto all = Send({{"to", "all"}, {"from", "lumo-news"}, {"body", "قصة جديدة"}});
  ASSERT_TRUE(all);
  EXPECT_GE(json::parse(all->body)["queued"].get<int>(), 1);
  ASSERT_TRUE(Until([] { return Log::Contains("Received a new message from: lumo-news"); }));
  // Each message once.
  const auto wait = std::chrono::steady_clock::now() + std::chrono::duration<float>(notify::PushMessaging::kPollSeconds * 2);
  Until([&] { return std::chrono::steady_clock::now() > wait; }, 10);
  EXPECT_EQ(Count("Received a new message from: lumo-operator"), 1);
  EXPECT_EQ(Count("Received a new message from: lumo-news"), 1);

  for (const LogLine& l : Log::Lines()) EXPECT_EQ(l.text.find(push->token()), std::string::npos) << l.text;
  httplib::Client c(server.host(), server.port());
  auto requests = c.Get("/test/requests");
  ASSERT_TRUE(requests);
  EXPECT_NE(requests->body.find("/push/poll"), std::string::npos);
  EXPECT_EQ(requests->body.find(push->token()), std::string::npos);
}

TEST_F(PushTest, BadMessagesAreRefusedAndAnOutageIsLoggedOnce) {
  struct Case {
    std::string body;
    int status;
  } cases[] = {
      {"not json", 400},
      {R"({"to": "all"})", 400},                           // no sender
      {R"({"to": "all", "from": "x", "title": 5})", 400},  // a title that is not text
      {R"({"to": "short", "from": "x"})", 200},            // no such token: queued for none
  };
  httplib::Client c(server.host(), server.port());
  for (const Case& k : cases) {
    auto r = c.Post("/test/push", k.body, "application/json");
    ASSERT_TRUE(r) << k.body;
    EXPECT_EQ(r->status, k.status) << k.body;
  }
  EXPECT_EQ(json::parse(c.Post("/test/push", R"({"to": "short", "from": "x"})", "application/json")->body)["queued"], 0);
  EXPECT_EQ(c.Get("/push/poll")->status, 400);  // no token

  GameObject::Create("Push")->AddComponent<Pushnotification>();
  ASSERT_TRUE(Until([] { return Log::Contains("Received Registration Token"); }));
  server.stop();
  const std::string down = "The push service at " + server.base_url() + "/push/poll cannot be reached: ";
  auto outage = [&] {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text.rfind(down, 0) == 0;
    return n;
  };
  ASSERT_TRUE(Until([&] { return outage() == 1; }, 10));
  const auto wait = std::chrono::steady_clock::now() + std::chrono::duration<float>(notify::PushMessaging::kPollSeconds * 2.5f);
  Until([&] { return std::chrono::steady_clock::now() > wait; }, 10);
  EXPECT_EQ(outage(), 1);
}

}  // namespace
}  // namespace lumo::services
