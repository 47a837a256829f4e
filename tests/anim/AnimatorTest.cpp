// Animators: parameters, transitions, exit times, events, restarts and time modes.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace lumo {
namespace {

using testing::AnimWorld;
using testing::Receiver;

// Makes a clip with a single curve on the animated object itself (the empty path), from pairs of
// time and value. Tests can then read the clip's position straight from localPosition.x.
ClipPtr XClip(const std::string& name, std::initializer_list<std::pair<float, float>> keys, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>(name, loop);
  AnimationCurve c;
  for (auto [t, v] : keys) c.AddKey(t, v);
  clip->SetCurve("", "localPosition.x", c);
  return clip;
}

// The parental gate panel: "Move" shakes it, the end of the shake clears "Move".
ControllerPtr GateController() {
  auto c = std::make_shared<AnimatorController>("Gate");
  c->AddBool("Move");
  c->AddState("Idle");
  auto shake = XClip("Shake", {{0, 100}, {0.1f, 80}, {0.3f, 120}, {0.4f, 110}});
  // The event sits on the time of the last key, so Move stays true for the whole shake. The way
  // back to Idle has no exit time and depends on Move alone.
  shake->AddEvent(0.4f, "StopAnim");
  c->AddState("Shake", shake);
  c->AddTransition("Idle", "Shake").If("Move");
  c->AddTransition("Shake", "Idle").IfNot("Move");
  return c;
}

// `anim` has to be set before the clip reaches its event, because the handler uses it unchecked.
// `stops` shows how often the event fired.
struct PanelShake : Component {  // what the gate panel's own script does at the end of the shake
  Animator* anim = nullptr;
  int stops = 0;
  void Awake() override {
    Expose("StopAnim", [this] {
      ++stops;
      anim->SetBool("Move", false);
    });
  }
};

class AnimatorFixture : public AnimWorld {
 protected:
  // Each call makes a separate object with its own animator; the world's reset between tests
  // clears them away.
  Animator* Make(const std::string& name, ControllerPtr c) {
    GameObject* go = GameObject::Create(name);
    auto* a = go->AddComponent<Animator>();
    a->controller = std::move(c);
    return a;
  }
  static float X(Animator* a) { return a->transform()->localPosition.x; }
  static std::string State(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorFixture, BoolPlaysTheShakeAndFalseReturnsToRest) {
  Animator* a = Make("Panel", GateController());
  // Sets the rest position before the first frame, so that it is the value the panel must return
  // to.
  a->transform()->localPosition.x = 100;
  Frames(1, 0.05f);
  EXPECT_EQ(State(a), "Idle");

  a->SetBool("Move", true);
  // The first frame enters Shake and the second plays 0.05 s of it, halfway between the keys 100
  // and 80, which gives 90.
  Frames(2, 0.05f);
  EXPECT_EQ(State(a), "Shake");
  EXPECT_NEAR(X(a), 90, 1e-3f);

  a->SetBool("Move", false);
  Frames(1, 0.05f);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FLOAT_EQ(X(a), 100) << "a state that does not move the panel puts it back where it was";
}

TEST_F(AnimatorFixture, ShakeClipEndClearsMoveThroughItsEvent) {
  Animator* a = Make("Panel", GateController());
  auto* script = a->gameObject()->AddComponent<PanelShake>();
  script->anim = a;
  a->transform()->localPosition.x = 100;
  a->SetBool("Move", true);
  Frames(10, 0.05f);  // the 0.4 s shake and a little more
  EXPECT_EQ(script->stops, 1);
  EXPECT_FALSE(a->GetBool("Move"));
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FLOAT_EQ(X(a), 100);
  // Another half second in Idle shows that the event does not fire again after the clip is left.
  Frames(10, 0.05f);
  EXPECT_EQ(script->stops, 1);
}

// The mole: triggers "show", "hide_safely" and "hit"; the hide and hit clips
// call SetAsAvailable when the mole is back in its hole.
struct MoleStub : Component {
  Animator* anim = nullptr;
  bool available = true;
  int availableCalls = 0;
  void Awake() override {
    Expose("SetAsAvailable", [this] {
      available = true;
      ++availableCalls;
    });
  }
  void Show() {
    // Clears all three triggers first: a hide_safely or hit left over from the last round would
    // otherwise take the mole out of Up as soon as it got there.
    for (const char* t : {"show", "hide_safely", "hit"}) anim->ResetTrigger(t);
    available = false;
    anim->SetTrigger("show");
  }
};

ControllerPtr MoleController() {
  auto c = std::make_shared<AnimatorController>("Mole");
  c->AddTrigger("show").AddTrigger("hide_safely").AddTrigger("hit");
  c->AddState("InHole");
  c->AddState("Up", XClip("Up", {{0, 0}, {0.2f, 1}}));
  auto hide = XClip("Hide", {{0, 1}, {0.3f, 0}});
  hide->AddEvent(0.3f, "SetAsAvailable");
  c->AddState("Hide", hide);
  auto hit = XClip("Hit", {{0, 1}, {0.25f, 0}});
  hit->AddEvent(0.25f, "SetAsAvailable");
  c->AddState("Hit", hit);
  // Can start from any state, so a new show also works while the mole is hiding or being hit.
  c->AddAnyStateTransition("Up").If("show");
  c->AddTransition("Up", "Hide").If("hide_safely");
  c->AddTransition("Up", "Hit").If("hit");
  // Leaving at exit time 1 lets the clip play to its end, where the SetAsAvailable event sits.
  c->AddTransition("Hide", "InHole").ExitTime(1);
  c->AddTransition("Hit", "InHole").ExitTime(1);
  return c;
}

TEST_F(AnimatorFixture, MoleTriggersAreConsumedAndHideClipCallsSetAsAvailableOnce) {
  Animator* a = Make("Mole", MoleController());
  auto* mole = a->gameObject()->AddComponent<MoleStub>();
  mole->anim = a;
  Frames(1, 0.02f);

  mole->Show();
  Frames(1, 0.02f);
  EXPECT_EQ(State(a), "Up");
  EXPECT_FALSE(a->GetBool("show")) << "the transition used the trigger up";
  // Three frames of 0.02 s make 0.06 s of the 0.2 s clip, about 0.3 normalized. If the any-state
  // transition fired each frame, the time would stay near 0 and the check for more than 0.25 would
  // fail.
  Frames(3, 0.02f);
  EXPECT_EQ(State(a), "Up");
  EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f) << "not re-entered every frame";

  a->SetTrigger("hide_safely");
  Frames(1, 0.02f);
  EXPECT_EQ(State(a), "Hide");
  EXPECT_FALSE(mole->available);
  // One step of 1 s covers the event at 0.3 s and the exit as well: the event must fire exactly
  // once and the state must still change within the same step.
  a->Step(1.0f);  // one long frame straight past the end of the hide clip
  EXPECT_TRUE(mole->available);
  EXPECT_EQ(mole->availableCalls, 1);
  EXPECT_EQ(State(a), "InHole");
  Frames(5, 0.1f);
  EXPECT_EQ(mole->availableCalls, 1);

  // A strike: the hit clip also ends with SetAsAvailable.
  mole->Show();
  Frames(2, 0.05f);
  a->SetTrigger("hit");
  // Eight frames of 0.05 s are 0.4 s, enough for the 0.25 s hit clip and the return to InHole. The
  // count rises from 1 to 2.
  Frames(8, 0.05f);
  EXPECT_EQ(State(a), "InHole");
  EXPECT_EQ(mole->availableCalls, 2);
}

TEST_F(AnimatorFixture, HammerStrikeCallsHitTheMoleNowAtImpactOncePerStrike) {
  auto c = std::make_shared<AnimatorController>("Hammer");
  c->AddTrigger("hit");
  c->AddState("Idle");
  auto strike = std::make_shared<AnimationClip>("Strike");
  strike->SetCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.3f, 60));
  // The impact comes before the end of the 0.3 s swing, so event and exit are tested apart from
  // each other.
  strike->AddEvent(0.1f, "HitTheMoleNow");
  c->AddState("Strike", strike);
  c->AddAnyStateTransition("Strike").If("hit");
  c->AddTransition("Strike", "Idle").ExitTime(1);
  Animator* a = Make("Hammer", c);
  auto* r = a->gameObject()->AddComponent<Receiver>();
  r->Listen({"HitTheMoleNow"});

  a->SetTrigger("hit");
  Frames(1, 0.02f);
  // Ends at 0.25 s: past the impact at 0.1 s but short of the clip's end, so the count is checked
  // while the swing is still going.
  a->Step(0.25f);  // the impact lies inside this step
  EXPECT_EQ(r->Count("HitTheMoleNow"), 1);
  Frames(4, 0.1f);
  EXPECT_EQ(r->Count("HitTheMoleNow"), 1);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FLOAT_EQ(a->transform()->localEulerAngles.z, 0) << "back at rest after the strike";

  a->SetTrigger("hit");
  Frames(5, 0.1f);
  EXPECT_EQ(r->Count("HitTheMoleNow"), 2);
}

TEST_F(AnimatorFixture, IntConditionsPickTheirState) {
  auto c = std::make_shared<AnimatorController>("Levels");
  c->AddInt("level", 1);
  for (const char* s : {"Idle", "Exact", "High", "Low"}) c->AddState(s);
  c->AddTransition("Idle", "Exact").Equals("level", 2);
  c->AddTransition("Idle", "High").Greater("level", 5);
  // Both conditions must hold: -1 passes, while -7 is below 0 but is ruled out by the second.
  c->AddTransition("Idle", "Low").Less("level", 0).NotEqual("level", -7);
  struct Case {
    int level;
    // 5 stays in Idle because Greater is strict, and the default 1 matches no transition.
    const char* state;
  } cases[] = {{1, "Idle"}, {2, "Exact"}, {5, "Idle"}, {6, "High"}, {-1, "Low"}, {-7, "Idle"}};
  for (const Case& k : cases) {
    Animator* a = Make("A", c);
    // Runs a frame with the default level first, so each animator rests in Idle before its level
    // is set.
    Frames(1, 0.02f);
    a->SetInteger("level", k.level);
    Frames(1, 0.02f);
    EXPECT_EQ(State(a), k.state) << "level " << k.level;
    EXPECT_EQ(a->GetInteger("level"), k.level);
    Destroy(a->gameObject());
  }
}

TEST_F(AnimatorFixture, ExitTimeWaitsForTheClipAndLoopsWaitForTheNextPass) {
  auto c = std::make_shared<AnimatorController>("Walker");
  c->AddBool("halt");
  c->AddState("Intro", XClip("Intro", {{0, 0}, {1, 1}}));
  c->AddState("Walk", XClip("Walk", {{0, 0}, {1, 5}}, true));
  c->AddState("Stop");
  c->AddTransition("Intro", "Walk").ExitTime(1);
  c->AddTransition("Walk", "Stop").ExitTime(0.5f).If("halt");
  Animator* a = Make("Walker", c);

  // Three frames reach 0.9 s of the 1 s intro; the fourth passes its end and moves on to Walk.
  Frames(3, 0.3f);
  EXPECT_EQ(State(a), "Intro");
  Frames(1, 0.3f);
  EXPECT_EQ(State(a), "Walk");

  // Starts Walk from 0 again, which drops whatever the last frame ran over and makes the times
  // below exact.
  a->Play("Walk");
  Frames(7, 0.1f);  // normalized 0.7: past this loop's exit point
  a->SetBool("halt", true);
  // The exit point at 0.5 returns in each loop. Halt was set at 0.7, after this loop's point, so
  // the next one is 1.5: still Walk at 1.4, and Stop at 1.6.
  Frames(7, 0.1f);  // 1.4
  EXPECT_EQ(State(a), "Walk") << "waits for the exit point of the next loop";
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.4f, 1e-3f);
  Frames(2, 0.1f);  // 1.6
  EXPECT_EQ(State(a), "Stop");
}

TEST_F(AnimatorFixture, RestartsFromTheDefaultStateWhenActivatedAgain) {
  Animator* a = Make("Panel", GateController());
  a->transform()->localPosition.x = 100;
  a->SetBool("Move", true);
  Frames(3, 0.05f);
  ASSERT_EQ(State(a), "Shake");
  // Makes sure the shake has really moved the panel; otherwise the later check for 100 would prove
  // nothing.
  ASSERT_NE(X(a), 100);

  a->gameObject()->SetActive(false);
  Frames(2, 0.05f);
  a->gameObject()->SetActive(true);
  // Checked before the next frame, so the reset must come with the switching off and on and not
  // with a later update.
  EXPECT_FALSE(a->GetBool("Move")) << "parameters are back at their defaults";
  Frames(1, 0.05f);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FLOAT_EQ(X(a), 100);

  // Disabling just the component does the same.
  a->SetBool("Move", true);
  Frames(2, 0.05f);
  ASSERT_EQ(State(a), "Shake");
  // No frame runs between off and on, so the restart cannot depend on an update that sees the
  // component disabled.
  a->SetEnabled(false);
  a->SetEnabled(true);
  Frames(1, 0.05f);
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorFixture, TimeScaleZeroStopsNormalAnimatorsButNotUnscaledOnes) {
  auto c = std::make_shared<AnimatorController>("Spin");
  c->AddState("Loop", XClip("Loop", {{0, 0}, {1, 10}}, true));
  Animator* game = Make("Game", c);
  Animator* ui = Make("Ui", c);
  ui->updateMode = AnimatorUpdateMode::UnscaledTime;
  // Both play 0.2 s of a clip that climbs 10 in a second, so x is 2.
  Frames(2, 0.1f);
  const float gameX = X(game), uiX = X(ui);
  EXPECT_NEAR(gameX, 2, 1e-3f);

  Time::timeScale = 0;
  // The unscaled animator gains 0.3 s, which is 3 in x, and at 5 it is still inside its first
  // loop, so the sum holds without a wrap.
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(X(game), gameX);
  EXPECT_NEAR(X(ui), uiX + 3, 1e-3f);

  // Scaled time has to run again before speed can show: 0.1 s at speed 2 is 0.2 s of clip, so x
  // rises by 2.
  Time::timeScale = 1;
  game->speed = 2;
  Frames(1, 0.1f);
  EXPECT_NEAR(X(game), gameX + 2, 1e-3f) << "the animator's speed scales its time";
}

TEST_F(AnimatorFixture, CrossFadeBlendsTheTwoStates) {
  auto c = std::make_shared<AnimatorController>("Fade");
  c->AddBool("go");
  // Each clip holds one constant value, 0 in A and 10 in B, so x shows the blend weight directly,
  // ten times as large.
  c->AddState("A", XClip("A", {{0, 0}, {1, 0}}, true));
  c->AddState("B", XClip("B", {{0, 10}, {1, 10}}, true));
  c->AddTransition("A", "B").If("go").Duration(0.2f);
  Animator* a = Make("F", c);
  Frames(1, 0.05f);
  a->SetBool("go", true);
  Frames(1, 0.05f);  // the fade begins
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_EQ(a->GetNextAnimatorStateInfo().name, "B");
  // The frame before began the fade with no progress; these two add 0.1 s of 0.2 s, a weight of
  // 0.5 and so x = 5.
  Frames(2, 0.05f);  // 0.1 of 0.2
  EXPECT_NEAR(X(a), 5, 1e-3f);
  Frames(3, 0.05f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_EQ(State(a), "B");
  EXPECT_FLOAT_EQ(X(a), 10);
}

TEST_F(AnimatorFixture, AnEventThatDeactivatesTheObjectEndsTheUpdate) {
  auto c = std::make_shared<AnimatorController>("Off");
  auto clip = std::make_shared<AnimationClip>("Once");
  // Both events lie inside the single step below, in this order. The clip has no curve, so its
  // length comes from the last event, at 0.2 s.
  clip->AddEvent(0.1f, "Off").AddEvent(0.2f, "Never");
  c->AddState("Once", clip);
  Animator* a = Make("O", c);
  auto* r = a->gameObject()->AddComponent<Receiver>();
  r->Listen({"Never"});
  r->Expose("Off", [a] { a->gameObject()->SetActive(false); });
  Frames(1, 0.02f);
  a->Step(0.5f);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(r->Count("Never"), 0);
  a->gameObject()->SetActive(true);
  Frames(1, 0.02f);
  EXPECT_EQ(State(a), "Once");
  // One frame of 0.02 s out of 0.2 s is 0.1: the time reached before the object was switched off
  // is gone.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-3f) << "started over";
}

TEST_F(AnimatorFixture, ChildMadeAfterTheFirstBindIsFoundWhenTheAnimatorStarts) {
  auto c = std::make_shared<AnimatorController>("Arm");
  c->AddBool("wave");
  auto clip = std::make_shared<AnimationClip>("Wave", true);
  clip->SetCurve("Arm", "localScale.y", AnimationCurve::Linear(0, 1, 1, 3));
  c->AddState("Wave", clip);
  Animator* a = Make("Robot", c);
  a->SetBool("wave", true);  // binds now, before the arm exists
  // The missing child is reported at this first bind; the frames below show that it is looked up
  // again when the animator starts.
  EXPECT_TRUE(Log::Contains("'Arm'"));
  GameObject* arm = GameObject::Create("Arm", a->transform());
  // Half a second of a scale that goes from 1 to 3 in one second gives 2.
  Frames(5, 0.1f);
  EXPECT_NEAR(arm->transform()->localScale.y, 2, 1e-3f);
}

TEST_F(AnimatorFixture, UnknownNamesAreLoggedOnceAndChangeNothing) {
  Animator* a = Make("Panel", GateController());
  a->SetBool("Nope", true);
  a->SetTrigger("Nope");
  int lines = 0;
  // Adds 1 for each matching log line; the two calls with the same unknown name must leave one
  // line between them.
  for (const auto& l : Log::Lines()) lines += l.text.find("no parameter named 'Nope'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  a->Play("Nowhere");
  EXPECT_TRUE(Log::Contains("no state named 'Nowhere'"));
  Frames(1, 0.05f);
  EXPECT_EQ(State(a), "Idle");

  // An animator without a controller must accept calls and frames: it logs the lack and reports an
  // empty state name.
  Animator* bare = Make("Bare", nullptr);
  bare->SetTrigger("hit");
  Frames(1, 0.05f);
  EXPECT_TRUE(Log::Contains("has no controller"));
  EXPECT_EQ(State(bare), "");
}

}  // namespace
}  // namespace lumo
