// Tweens and the animated menu.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatedMenu.h"
#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"

namespace lumo {
namespace {

using testing::AnimWorld;
using testing::Tinted;

// Checks easing curves by value, then tweens and the menu built on them by running frames. A
// static call on Tween starts a tween and returns a handle on which delay, ease, loops and
// completion are chained; after that it advances only as Frames steps the world. Callbacks write
// to locals captured by reference, which therefore have to outlive the frames that follow.
// Time::timeScale is shared by the whole program, and the pause tests set it to 0 to tell scaled
// tweens from unscaled ones.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so it relies on InOutBounce being the last value; an ease added
  // after it would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0), 0) << "ease " << e;
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1), 1) << "ease " << e;
    // An ease may treat exactly 1 as a special case, which would hide a jump there. A sample just
    // before the end exposes it.
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.999f), 1, 0.02f) << "ease " << e << " is continuous at its end";
  }
}

TEST(EaseTest, KnownMidpointsAndOvershoot) {
  // In and out forms mirror each other: in-bounce at 0.5 is 1 - 0.765625 = 0.234375, and out-cubic
  // is 1 - 0.5 cubed = 0.875.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
  float peakBack = 0, lowBack = 1, peakElastic = 0;
  // Samples 0.01 to 0.99 only. The ends are fixed at 0 and 1, so the overshoot has to be looked
  // for in between.
  for (int i = 1; i < 100; ++i) {
    peakBack = std::max(peakBack, EaseValue(Ease::OutBack, i / 100.0f));
    lowBack = std::min(lowBack, EaseValue(Ease::InBack, i / 100.0f));
    peakElastic = std::max(peakElastic, EaseValue(Ease::OutElastic, i / 100.0f));
  }
  EXPECT_NEAR(peakBack, 1.1f, 0.01f) << "out-back overshoots by about a tenth";
  EXPECT_LT(lowBack, -0.05f);
  EXPECT_GT(peakElastic, 1.2f);
}

class TweenFixture : public AnimWorld {
 protected:
  GameObject* go = nullptr;
  void SetUp() override {
    AnimWorld::SetUp();
    go = GameObject::Create("Card");
  }
  Vec3 Pos() const { return go->transform()->localPosition; }
};

TEST_F(TweenFixture, MoveReachesTheTargetOnTimeAndCompletesOnce) {
  int done = 0;
  Tween::MoveLocal(go, {10, 4, 0}, 1).OnComplete([&] { ++done; });
  Frames(5, 0.1f);
  EXPECT_NEAR(Pos().x, 5, 1e-4f);
  EXPECT_NEAR(Pos().y, 2, 1e-4f);
  EXPECT_TRUE(Tween::IsTweening(go));
  Frames(5, 0.1f);
  EXPECT_EQ(Pos(), Vec3(10, 4, 0)) << "ends exactly on the target";
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Tween::IsTweening(go));
  // Further frames after the end would show a completion that is called again.
  Frames(5, 0.1f);
  EXPECT_EQ(done, 1);
}

// Starts one tween from inside Update, the case where a tween is born part way through a frame.
// The null setter is fine here because only the completion matters; `done` must be set before the
// first Update.
struct StartsTweenInUpdate : Component {
  int* done = nullptr;
  bool started = false;
  void Update() override {
    if (started) return;
    started = true;
    Tween::Value(gameObject(), 0, 1, 1, nullptr).OnComplete([this] { ++*done; });
  }
};

TEST_F(TweenFixture, TweenStartedDuringAFrameCountsFromTheNextFrame) {
  int done = 0;
  go->AddComponent<StartsTweenInUpdate>()->done = &done;
  Frames(1, 0.1f);  // started in this frame's Update: no time has passed for it yet
  // If the starting frame counted, these nine would bring the tween to a full second and complete
  // it one frame early.
  Frames(9, 0.1f);
  EXPECT_EQ(done, 0) << "0.9 s after it started";
  Frames(1, 0.1f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, DelayThenEaseAndStartValueReadWhenItStarts) {
  Tween::Scale(go, {2, 2, 2}, 0.4f).SetDelay(0.3f).SetEase(Ease::OutBack);
  Frames(2, 0.1f);
  go->transform()->localScale = {1.5f, 1.5f, 1.5f};  // moved during the delay: the tween starts from here
  // The third frame uses up the 0.3 s delay exactly, so the scale still shows the value the tween
  // starts from.
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(go->transform()->localScale.x, 1.5f);
  float peak = 0;
  // Four frames cover the 0.4 s. Half way, out-back is at about 1.09, so the scale is near 1.5 +
  // 0.5 * 1.09 = 2.04 before it settles on 2.
  for (int i = 0; i < 4; ++i) {
    Frames(1, 0.1f);
    peak = std::max(peak, go->transform()->localScale.x);
  }
  EXPECT_GT(peak, 2.0f) << "out-back passes the target";
  EXPECT_FLOAT_EQ(go->transform()->localScale.x, 2.0f);
}

TEST_F(TweenFixture, PingPongGoesThereAndBackAndEndlessLoopsNeverComplete) {
  int done = 0;
  float v = -1;
  // The 2 counts single passes, one there and one back, so the whole tween takes 2 s and completes
  // once, back at 0.
  Tween::Value(go, 0, 10, 1, [&](float x) { v = x; }).SetPingPong(2).OnComplete([&] { ++done; });
  Frames(5, 0.1f);
  EXPECT_NEAR(v, 5, 1e-3f);
  Frames(10, 0.1f);
  EXPECT_NEAR(v, 5, 1e-3f) << "half way back";
  Frames(5, 0.1f);
  EXPECT_FLOAT_EQ(v, 0);
  EXPECT_EQ(done, 1);

  int endless = 0;
  float w = 0;
  Tween::Value(go, 0, 1, 0.25f, [&](float x) { w = x; }).SetLoops(-1).OnComplete([&] { ++endless; });
  // Ends on the boundary of a 0.25 s pass, where a restarting loop reads 0 and a ping-pong or a
  // finished tween could read 1.
  Frames(10, 0.1f);  // four passes
  EXPECT_EQ(endless, 0);
  EXPECT_TRUE(Tween::IsTweening(go));
  EXPECT_NEAR(w, 0, 1e-3f) << "a restart loop begins each pass again";
}

TEST_F(TweenFixture, CancelByIdOrObjectStopsWithoutCompleting) {
  int done = 0;
  const int id = Tween::MoveLocal(go, {10, 0, 0}, 1).OnComplete([&] { ++done; }).id();
  Frames(3, 0.1f);
  EXPECT_TRUE(Tween::Cancel(id));
  const float x = Pos().x;
  // Runs beyond the tween's original 1 s, so neither movement nor a late completion can go unseen.
  Frames(10, 0.1f);
  EXPECT_FLOAT_EQ(Pos().x, x);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(Tween::Cancel(id)) << "already gone";

  Tween::Scale(go, {3, 3, 3}, 1);
  Tween::RotateZ(go, 90, 1);
  GameObject* other = GameObject::Create("Other");
  Tween::MoveLocal(other, {1, 0, 0}, 1);
  // Counts the scale and the rotation; the move cancelled above is no longer there to be counted.
  EXPECT_EQ(Tween::Cancel(go), 2);
  EXPECT_TRUE(Tween::IsTweening(other));

  // No frame runs in between, so the completion has to be called from within Cancel itself.
  Tween::MoveLocal(go, {0, 0, 0}, 1).OnComplete([&] { ++done; }).Cancel(true);
  EXPECT_EQ(done, 1) << "a cancel may ask for the completion call";
}

TEST_F(TweenFixture, DestroyedTargetEndsItsTweensQuietly) {
  int done = 0, updates = 0;
  Tween::MoveLocal(go, {10, 0, 0}, 1).OnComplete([&] { ++done; });
  Tween::Value(go, 0, 1, 1, [&](float) { ++updates; }).OnComplete([&] { ++done; });
  Frames(3, 0.1f);
  // Destroy takes effect later, not at the call, so the setter may run once more; the count is
  // kept to allow for just that.
  const int seen = updates;
  Destroy(go);
  Frames(10, 0.1f);
  EXPECT_EQ(done, 0);
  EXPECT_LE(updates, seen + 1) << "at most the frame in which the destroy was still pending";
  EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenFixture, PausedGameStopsScaledTweensButNotUnscaledOnes) {
  GameObject* ui = GameObject::Create("Menu");
  Tween::MoveLocal(go, {10, 0, 0}, 1);
  // Same move on a second object, so both run through the same frames and differ only in the clock
  // they follow.
  Tween::MoveLocal(ui, {10, 0, 0}, 1).SetUnscaledTime();
  Time::timeScale = 0;
  Frames(5, 0.1f);
  EXPECT_FLOAT_EQ(Pos().x, 0);
  EXPECT_NEAR(ui->transform()->localPosition.x, 5, 1e-4f);
}

struct Group : Component {  // stands in for a canvas group: an "alpha" float
  float alpha = 1;
};

TEST_F(TweenFixture, FadesTintsAndRegisteredAlpha) {
  auto* own = go->AddComponent<Tinted>();
  GameObject* child = GameObject::Create("Label", go->transform());
  auto* kid = child->AddComponent<Tinted>();
  kid->color = {1, 0, 0, 0.5f};
  // The tints start from different alphas, 1 and 0.5. Half way to 0 each has lost half of its own
  // value, giving 0.5 and 0.25.
  Tween::Alpha(go, 0, 1, /*includeChildren=*/true);
  Frames(5, 0.1f);
  EXPECT_NEAR(own->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(kid->color.a, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(kid->color.r, 1);

  // The fade above is only half done and still writes this child's alpha. Red and blue are what
  // the colour tween alone changes, so only they are checked.
  Tween::ColorTo(child, {0, 0, 1, 1}, 0.5f);
  Frames(6, 0.1f);
  EXPECT_FLOAT_EQ(kid->color.b, 1);
  EXPECT_FLOAT_EQ(kid->color.r, 0);

  AnimatedProperty::Register<Group>(
      "alpha", [](const Group& g) { return g.alpha; }, [](Group& g, float v) { g.alpha = v; });
  auto* group = go->AddComponent<Group>();
  Tween::Property(go, "alpha", 0.2f, 0.4f);
  Frames(5, 0.1f);
  EXPECT_FLOAT_EQ(group->alpha, 0.2f);
  // An unknown name gives back a handle that is not active, so the caller can tell that nothing
  // was started.
  EXPECT_FALSE(Tween::Property(go, "missing", 1, 1).active());
  EXPECT_TRUE(Log::Contains("no property 'missing'"));
}

class MenuFixture : public AnimWorld {
 protected:
  GameObject* panel = nullptr;
  AnimatedMenu* menu = nullptr;
  Tinted* tint = nullptr;
  void SetUp() override {
    AnimWorld::SetUp();
    GameObject* host = GameObject::Create("Settings");
    panel = GameObject::Create("LumoMenu", host->transform());
    // A size other than 1 shows that the menu scales relative to the panel's own size and returns
    // to it: 0.8 * 2 = 1.6, then back to 2.
    panel->transform()->localScale = {2, 2, 1};
    tint = GameObject::Create("Background", panel->transform())->AddComponent<Tinted>();
    panel->SetActive(false);
    // The menu sits on the host, which stays active while the panel is switched off. The panel is
    // already inactive here, so the menu begins closed.
    menu = host->AddComponent<AnimatedMenu>();
    menu->panel = panel;
  }
};

TEST_F(MenuFixture, ShowPopsInAndHideFadesOutThenDeactivates) {
  EXPECT_FALSE(menu->isOpen());
  menu->Show();
  EXPECT_TRUE(menu->isOpen());
  EXPECT_TRUE(panel->activeSelf()) << "active at once";
  EXPECT_FLOAT_EQ(panel->transform()->localScale.x, 1.6f) << "starts at 0.8 of its size";
  EXPECT_FLOAT_EQ(tint->color.a, 0);
  Frames(2, 0.05f);
  EXPECT_GT(tint->color.a, 0);
  Frames(6, 0.05f);
  EXPECT_FLOAT_EQ(panel->transform()->localScale.x, 2);
  EXPECT_FLOAT_EQ(tint->color.a, 1);

  menu->Hide();
  EXPECT_FALSE(menu->isOpen());
  Frames(2, 0.05f);
  EXPECT_TRUE(panel->activeSelf()) << "still fading";
  EXPECT_LT(tint->color.a, 1);
  // 0.3 s after Hide the fade is over. Deactivating only then is what keeps the panel visible
  // while it fades.
  Frames(4, 0.05f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(tint->color.a, 1) << "left whole for the next time it shows";

  menu->Toggle();
  Frames(8, 0.05f);
  EXPECT_TRUE(panel->activeSelf());
  menu->Toggle();
  Frames(8, 0.05f);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(MenuFixture, WorksWhilePausedAndRepeatedCallsDoNotRestart) {
  Time::timeScale = 0;
  // Were each Show to restart the entrance, the scale would stay near 1.6 and never arrive at 2.
  for (int i = 0; i < 8; ++i) {
    menu->Show();  // as a component that shows the menu every frame would
    Frames(1, 0.05f);
  }
  EXPECT_FLOAT_EQ(panel->transform()->localScale.x, 2);
  EXPECT_FLOAT_EQ(tint->color.a, 1);

  menu->Hide();
  Frames(2, 0.05f);
  menu->Show();  // turned around mid-fade: no jump back to transparent
  // After 0.1 s of fading the alpha is still well above 0, and Show has to carry on from that
  // value.
  EXPECT_GT(tint->color.a, 0.3f);
  Frames(8, 0.05f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(tint->color.a, 1);
}

TEST_F(MenuFixture, FadesThroughAGroupAlphaWhenThePanelHasOne) {
  AnimatedProperty::Register<Group>(
      "alpha", [](const Group& g) { return g.alpha; }, [](Group& g, float v) { g.alpha = v; });
  GameObject* p = GameObject::Create("Panel");
  auto* group = p->AddComponent<Group>();
  // No panel is assigned, so the menu acts on its own object and counts as open because that
  // object is active.
  auto* own = p->AddComponent<AnimatedMenu>();  // on the panel itself
  auto* t = p->AddComponent<Tinted>();
  EXPECT_TRUE(own->isOpen());
  own->Hide();
  Frames(2, 0.05f);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  EXPECT_FLOAT_EQ(t->color.a, 1) << "the group fades, not each tint";
  Frames(4, 0.05f);
  EXPECT_FALSE(p->activeSelf());
  // The menu's own object is inactive by now, so this direct call has to switch it back on before
  // the entrance can be seen.
  own->Show();
  Frames(8, 0.05f);
  EXPECT_TRUE(p->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

}  // namespace
}  // namespace lumo
