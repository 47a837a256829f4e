// Curves, clips and the simple clip player: sampling, bindings and events.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Animation.h"

namespace lumo {
namespace {

using testing::AnimWorld;
using testing::Receiver;
using testing::Tinted;

// Checks sampling by exact numbers, first on bare curves and clips, then through an Animation that
// drives a real object. The player tests share one path: build a clip, hand it to the player,
// start it by name with Play, then advance the whole world with Frames or the player alone with
// Step. What the clip wrote is read back from the transform, the tint or a registered float, and
// events are read from the receiver's `own` list, which keeps them in order of arrival. A clip has
// to be added before Play can find it.
struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

TEST(AnimationCurveTest, InterpolatesEachSegmentByItsKeyMode) {
  AnimationCurve smoothed{{0, 0}, {1, 1}, {2, 2}};
  // The three keys lie on a line of slope 1, so smoothing has to give tangents of 1. Flat tangents
  // would bend the segment and read 0.15625 at 0.25.
  smoothed.SmoothTangents();
  // Two rows worked by hand: ease in-out at a quarter is 3 * 0.0625 - 2 * 0.015625 = 0.15625,
  // times 4 gives 0.625. The explicit tangents give 0.125 * 2 from the first key's outgoing slope
  // plus 0.5 * 1 from the second key's value, so 0.75.
  const CurveCase cases[] = {
      {"linear midpoint", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
      {"before the first key", AnimationCurve::Linear(1, 3, 2, 10), 0.0f, 3.0f},
      {"after the last key", AnimationCurve::Linear(0, 0, 2, 10), 5.0f, 10.0f},
      {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 4), 0.25f, 0.625f},
      {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 4), 0.5f, 2.0f},
      {"constant holds", AnimationCurve::Steps({{0, 1}, {1, 0}}), 0.99f, 1.0f},
      {"constant switches at the key", AnimationCurve::Steps({{0, 1}, {1, 0}}), 1.0f, 0.0f},
      {"smoothed tangents keep a straight ramp straight", smoothed, 0.25f, 0.25f},
      {"hermite with explicit tangents", AnimationCurve{{0, 0, Interp::Smooth, 0, 2}, {1, 1, Interp::Smooth, 0, 0}},
       0.5f, 0.75f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndReplacesSameTime) {
  AnimationCurve c;
  c.AddKey(1, 10);
  c.AddKey(0, 0);
  c.AddKey(1, 20);
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_EQ(c.keys()[0].time, 0);
  // Half way between 0 and the replacing value 20. Had the first key at time 1 survived with its
  // 10, this would read 5.
  EXPECT_NEAR(c.Evaluate(0.5f), 10, 1e-5f);
  EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0) << "an empty curve reads 0";
}

TEST(AnimationClipTest, LengthComesFromKeysAndEventsUnlessSet) {
  AnimationClip clip("c");
  clip.SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 0.5f, 1));
  // Later than the last key at 0.5, so the event alone decides the length until SetLength
  // overrides both.
  clip.AddEvent(0.8f, "Late");
  EXPECT_FLOAT_EQ(clip.length(), 0.8f);
  clip.SetLength(2);
  EXPECT_FLOAT_EQ(clip.length(), 2);
}

// Holds a plain float that a clip can reach only after AnimatedProperty::Register has tied a name
// to it.
struct Gauge : Component {
  float fillAmount = 1;
};

class ClipPlayback : public AnimWorld {
 protected:
  GameObject* go = nullptr;
  Animation* player = nullptr;
  Receiver* receiver = nullptr;
  void SetUp() override {
    AnimWorld::SetUp();
    go = GameObject::Create("Panel");
    player = go->AddComponent<Animation>();
    receiver = go->AddComponent<Receiver>();
  }
  ClipPtr AddClip(ClipPtr c) {
    player->AddClip(c);
    return c;
  }
};

TEST_F(ClipPlayback, PositionCurveSampledAtKnownTimes) {
  auto clip = std::make_shared<AnimationClip>("StartAnimation");
  clip->SetPositionCurve("", {{0, {0, 0, 0}}, {1, {10, -4, 0}}});
  clip->SetCurve("", "localEulerAngles.z", AnimationCurve::EaseInOut(0, 0, 1, 90));
  AddClip(clip);
  // Moved off the curve's start, so the zeros read right after Play can only come from the clip
  // being sampled at time 0, before a frame has run.
  go->transform()->localPosition = {7, 7, 7};
  ASSERT_TRUE(player->Play("StartAnimation"));
  EXPECT_EQ(go->transform()->localPosition, Vec3(0, 0, 0)) << "the first frame shows at once";
  Frames(5, 0.05f);  // 0.25 s
  EXPECT_NEAR(go->transform()->localPosition.x, 2.5f, 1e-4f);
  EXPECT_NEAR(go->transform()->localPosition.y, -1.0f, 1e-4f);
  // The same ease as in the curve table: a quarter of the way in time is 0.15625 of the way in
  // value, about 14 degrees.
  EXPECT_NEAR(go->transform()->localEulerAngles.z, 90 * 0.15625f, 1e-3f);
  EXPECT_TRUE(player->isPlaying());
  Frames(5, 0.1f);  // 0.75 s
  EXPECT_NEAR(go->transform()->localPosition.x, 7.5f, 1e-4f);
  // Brings the total to 1.05 s on a clip 1 s long, so the last sample is held at the final key and
  // not extrapolated.
  Frames(3, 0.1f);  // past the end
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(go->transform()->localPosition, Vec3(10, -4, 0)) << "a finished clip leaves its last frame";
}

TEST_F(ClipPlayback, ColourActiveAndRegisteredFloatCurves) {
  GameObject* child = GameObject::Create("Icon", go->transform());
  auto* tint = child->AddComponent<Tinted>();
  tint->color = {0.2f, 0.4f, 0.6f, 1};
  auto* gauge = go->AddComponent<Gauge>();
  // The getter and setter are found by the string used in SetCurve below, so the registration
  // comes before the clip is played.
  AnimatedProperty::Register<Gauge>(
      "fillAmount", [](const Gauge& g) { return g.fillAmount; }, [](Gauge& g, float v) { g.fillAmount = v; });

  auto clip = std::make_shared<AnimationClip>("Fade");
  clip->SetCurve("Icon", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
  // The key sits between the frames at 0.5 and 0.6, so rounding in the summed frame times cannot
  // decide on which side of it a frame falls.
  clip->SetCurve("Icon", "active", AnimationCurve::Steps({{0, 1}, {0.55f, 0}}));
  clip->SetCurve("", "fillAmount", AnimationCurve::Linear(0, 0, 1, 1));
  AddClip(clip);
  player->Play("Fade");
  Frames(5, 0.1f);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(tint->color.r, 0.2f) << "channels the clip does not animate are kept";
  EXPECT_NEAR(gauge->fillAmount, 0.5f, 1e-4f);
  EXPECT_TRUE(child->activeSelf());
  Frames(1, 0.1f);
  EXPECT_FALSE(child->activeSelf()) << "the active curve switches at its key";
}

TEST_F(ClipPlayback, UnresolvedCurvesAreLoggedAndSkipped) {
  auto clip = std::make_shared<AnimationClip>("Broken");
  // The first three curves fail for different reasons: no such child, no component with a colour,
  // no registered property. The fourth is valid and shows that a failed binding does not take the
  // rest of the clip with it.
  clip->SetCurve("Missing/Child", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
  clip->SetCurve("", "color.a", AnimationCurve::Linear(0, 0, 1, 1));      // nothing tinted here
  clip->SetCurve("", "noSuchThing", AnimationCurve::Linear(0, 0, 1, 1));  // not registered
  clip->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
  AddClip(clip);
  player->Play("Broken");
  Frames(5, 0.1f);
  EXPECT_TRUE(Log::Contains("'Missing/Child'"));
  EXPECT_TRUE(Log::Contains("nothing to tint"));
  EXPECT_TRUE(Log::Contains("'noSuchThing'"));
  EXPECT_NEAR(go->transform()->localScale.x, 2.0f, 1e-4f) << "the good curve still plays";
  EXPECT_FALSE(player->Play("Absent"));
  EXPECT_TRUE(Log::Contains("no clip named 'Absent'"));
}

TEST_F(ClipPlayback, EventFiresOnceAtItsTimeAlsoWhenAFrameJumpsPastIt) {
  receiver->Listen({"Start", "Hit", "End"});
  auto clip = std::make_shared<AnimationClip>("Strike");
  // With no curves, the last event also sets the clip's length, so "End" lies exactly on the end
  // and must still fire.
  clip->AddEvent(0, "Start").AddEvent(0.15f, "Hit").AddEvent(0.3f, "End");
  AddClip(clip);

  player->Play("Strike");
  Frames(1, 0.1f);
  EXPECT_EQ(receiver->own, (std::vector<std::string>{"Start"}));
  Frames(1, 0.04f);  // 0.14: just short of the event
  EXPECT_EQ(receiver->Count("Hit"), 0);
  Frames(1, 0.02f);  // 0.16
  EXPECT_EQ(receiver->Count("Hit"), 1);
  Frames(1, 0.02f);
  EXPECT_EQ(receiver->Count("Hit"), 1) << "once per pass";
  // Runs to 0.48 s, well past the end, to show that finishing neither loses "End" nor repeats it.
  Frames(3, 0.1f);
  EXPECT_EQ(receiver->own, (std::vector<std::string>{"Start", "Hit", "End"}));

  // One long frame over the whole clip: every event once, in time order.
  receiver->own.clear();
  player->Play("Strike");
  Frames(1, 0.3f);
  Frames(2, 0.1f);
  EXPECT_EQ(receiver->own, (std::vector<std::string>{"Start", "Hit", "End"}));
}

TEST_F(ClipPlayback, LoopingClipFiresItsEventsOnEveryLoopInTimeOrder) {
  receiver->Listen({"A", "B"});
  auto clip = std::make_shared<AnimationClip>("Bob", true);
  // Without this the last event would make the loop 0.75 s long and the counts below would differ.
  clip->SetLength(1);
  // Added out of order on purpose: "A" must still come first because its time is earlier.
  clip->AddEvent(0.75f, "B").AddEvent(0.25f, "A");
  AddClip(clip);
  player->Play("Bob");
  // Steps of 0.3 do not divide the loop evenly, so some frames cross its end, such as the one from
  // 0.9 to 1.2. The next event would be at 3.25, so rounding near 3.0 cannot change the count.
  Frames(10, 0.3f);  // 3.0 s
  EXPECT_EQ(receiver->own, (std::vector<std::string>{"A", "B", "A", "B", "A", "B"}));
  EXPECT_TRUE(player->isPlaying());

  receiver->own.clear();
  player->Play("Bob");
  // Passes 0.25, 0.75, 1.25, 1.75 and 2.25 but stops short of the "B" at 2.75, hence five events.
  player->Step(2.6f);  // one step spanning several loops
  EXPECT_EQ(receiver->own, (std::vector<std::string>{"A", "B", "A", "B", "A"}));
}

TEST_F(ClipPlayback, EventWithoutReceiverIsLoggedAndAStopFromAnEventHolds) {
  // Calls back into the player while it is still handing out events, so Stop must take effect in
  // the middle of a step.
  receiver->Expose("StopNow", [this] { player->Stop(); });
  receiver->Listen({"After"});
  auto clip = std::make_shared<AnimationClip>("Once");
  clip->AddEvent(0.1f, "Nobody").AddEvent(0.2f, "StopNow").AddEvent(0.3f, "After");
  AddClip(clip);
  player->Play("Once");
  // One step covers all three event times. "After" at 0.3 would fire in it if the player did not
  // notice the stop made at 0.2.
  player->Step(1.0f);
  EXPECT_TRUE(Log::Contains("'Nobody'"));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(receiver->Count("After"), 0) << "events after a stop do not fire";
}

TEST_F(ClipPlayback, PlaysDefaultClipWhenActivatedAndStopsWhenDeactivated) {
  GameObject* panel = GameObject::Create("Intro");
  // Deactivated before the component is added, so the default clip can be set before the
  // activation that starts it.
  panel->SetActive(false);
  auto* anim = panel->AddComponent<Animation>();
  auto clip = std::make_shared<AnimationClip>("StartAnimation");
  clip->SetScaleCurve("", {{0, {0, 0, 1}}, {0.5f, {1, 1, 1}}});
  anim->clip = clip;
  EXPECT_FALSE(anim->isPlaying());
  panel->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("StartAnimation"));
  Frames(1, 0.25f);
  EXPECT_NEAR(panel->transform()->localScale.x, 0.5f, 1e-4f);
  panel->SetActive(false);
  EXPECT_FALSE(anim->isPlaying());
  // Had the clip gone on to 0.35 s, the scale would read 0.7.
  Frames(1, 0.1f);
  EXPECT_NEAR(panel->transform()->localScale.x, 0.5f, 1e-4f) << "an inactive player does not move";
}

}  // namespace
}  // namespace lumo
