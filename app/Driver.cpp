/*
 * Plays a text script against the running app. RunScript hands lines to RunLine, which strips the
 * comment, splits the words and picks the command; commands that act on the app feed Input and
 * then call Step, so that the change is seen in a simulated frame. Errors go through Fail, and
 * RunLine judges a command by whether failures_ grew. pointer_ carries the last pointer position
 * from one command to the next. Screen positions, screenshots and played clips come from static
 * callbacks, which have to be set before the commands that need them.
 */
#include "app/Driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Textual.h"
#include "engine/core/Time.h"
#include "engine/core/Workers.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PrefStore.h"
#include "engine/remote/RemoteSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace lumo::app {

using nlohmann::json;

// Quotes are dropped and only switch grouping on and off, so a"b c"d is the single word ab cd. An
// unclosed quote runs to the end of the line.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Remembers that a quote was seen, so that "" still yields an empty word; without it `set
      // pref KEY string ""` would be one word short.
      any = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (any || !cur.empty()) out.push_back(cur);
      cur.clear();
      any = false;
      continue;
    }
    cur += c;
  }
  if (any || !cur.empty()) out.push_back(cur);
  return out;
}

namespace {

// A # cuts the line even in the middle of a word, unless it stands inside double quotes.
std::string StripComment(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// The rest of the line after the first `words` words (for free text).
std::string RestAfter(const std::string& line, int words) {
  std::size_t i = 0;
  for (int w = 0; w < words; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Quoted spaces must not end a word here, or this count would drift from that of SplitWords:
    // "Main Menu/Title" is one word in both.
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '"') quoted = !quoted;
      ++i;
    }
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // Taken from the line itself rather than rebuilt from words, so inner runs of spaces survive.
  // With too few words `i` is at the end and the result is empty.
  std::string rest = line.substr(i);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return rest;
}

// Empty parts are kept: /A gives an empty first part, which Resolve rejects. The result has at
// least one part, even for an empty path.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// Goes depth first with a parent ahead of its children, and takes inactive objects too; Resolve
// makes the choice between them later.
void Collect(GameObject* go, const std::string& name, std::vector<GameObject*>& out) {
  if (go->name == name) out.push_back(go);
  for (Transform* t : go->transform()->children()) Collect(t->gameObject(), name, out);
}

std::string PrefText(const PrefValue& v) {
  switch (v.type) {
    case PrefValue::Type::String: return v.s;
    case PrefValue::Type::Int: return std::to_string(v.i);
    case PrefValue::Type::Float: {
      std::ostringstream o;
      // The stream prints 1.0 as 1 and 0.5 as 0.5, where std::to_string would pad with zeros and
      // scripts would have to match them.
      o << v.f;
      return o.str();
    }
  }
  return "";
}

// The first text component wins. An empty result can mean an empty label or none at all, which is
// why callers ask HasLabel as well.
std::string LabelOf(GameObject* go) {
  for (const auto& c : go->components())
    if (auto* t = dynamic_cast<Textual*>(c.get())) return t->GetText();
  return "";
}

bool HasLabel(GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<Textual*>(c.get())) return true;
  return false;
}

// The object's control (a button, a toggle, a slider), if it has one.
Selectable* ControlOf(GameObject* go) { return go->GetComponent<Selectable>(); }

// Labels of `go` and of the objects below it that are not controls of their own.
bool ShowsText(GameObject* go, const std::string& text, bool top = true) {
  // A control nested in another owns its labels, so the outer one doesn't match by them. `top`
  // exempts the control the search began at.
  if (!top && ControlOf(go)) return false;
  for (const auto& c : go->components())
    if (auto* t = dynamic_cast<Textual*>(c.get()); t && c->isActiveAndEnabled() && t->GetText() == text) return true;
  for (Transform* child : go->transform()->children()) {
    GameObject* g = child->gameObject();
    if (g->activeInHierarchy() && !g->destroyed() && ShowsText(g, text, false)) return true;
  }
  return false;
}

// An inactive object ends the search of its whole branch, but a control that doesn't match, or
// can't be used, still has its children searched.
void CollectControls(GameObject* go, const std::string& text, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy() || go->destroyed()) return;
  if (Selectable* s = ControlOf(go); s && s->IsInteractable() && ShowsText(go, text)) out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectControls(child->gameObject(), text, out);
}

json DumpObject(GameObject* go) {
  json j;
  j["name"] = go->name;
  j["active"] = go->activeSelf();
  // Written only when false. A child switched on under a hidden parent shows "active": true
  // together with "activeInHierarchy": false.
  if (!go->activeInHierarchy()) j["activeInHierarchy"] = false;
  if (HasLabel(go)) j["text"] = LabelOf(go);
  if (Selectable* s = ControlOf(go)) j["interactable"] = s->IsInteractable();
  json comps = json::array();
  for (const auto& c : go->components()) comps.push_back(c->typeName());
  if (!comps.empty()) j["components"] = comps;
  json kids = json::array();
  for (Transform* t : go->transform()->children()) kids.push_back(DumpObject(t->gameObject()));
  if (!kids.empty()) j["children"] = kids;
  return j;
}

}  // namespace

Driver::Driver(DriverOptions options) : options_(options) {}

// Runs one simulated frame, then in lockstep mode lets outstanding requests and worker jobs use
// real time. The commands advance the app through this method.
void Driver::Step() {
  // At 60 fps a step is about 0.0167 s. The lower bound of 1 avoids a division by zero.
  const float dt = 1.0f / static_cast<float>(std::max(1, options_.fps));
  World::Get().Frame(dt);
  if (!options_.lockstepNetwork) return;
  using Clock = std::chrono::steady_clock;
  // Measured after the frame has run, so the frame's own computing time isn't taken from the wait.
  // The network and the workers share this one deadline.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt));
  // Work on the engine's worker threads (a drawing being saved) likewise gets
  // up to one frame of real time, ending when a job finishes.
  const auto workers = [&] {
    if (Workers::pending() == 0) return;
    const auto left = deadline - Clock::now();
    if (left > Clock::duration::zero())
      Workers::WaitForOne(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  };
  // While requests are in flight, give the network up to one frame of real
  // time, so that simulated time runs no faster than real time while the app
  // waits for an answer. The wait ends early when a request completes.
  HttpClient& http = HttpClient::Instance();
  if (http.InFlight() == 0) {
    workers();
    return;
  }
  // Read after the World's frame, so requests completed during that frame don't end the wait; only
  // a later completion does.
  const uint64_t done = http.completedCount();
  for (;;) {
    // Polling comes before the checks, and again after each wait, because the loop judges progress
    // by the completion count.
    http.Poll();
    if (http.completedCount() != done || http.InFlight() == 0) break;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) break;
    // Whole milliseconds, rounded up: the wait may end a fraction of a
    // millisecond after the frame's time, never spin before it.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    http.WaitForActivity(static_cast<int>(ms));
  }
  // Workers get only what the network wait left over; if the deadline has passed, they aren't
  // waited for.
  workers();
}

// Quitting is checked before each frame, so no further frame runs once the app asks to quit. Zero
// or a negative count runs nothing.
void Driver::RunFrames(int n) {
  for (int i = 0; i < n && !Application::quitRequested(); ++i) Step();
}

void Driver::RunSeconds(double seconds) {
  const double dt = 1.0 / std::max(1, options_.fps);
  // Rounded to the nearest frame, since a division that lands just under a whole number would
  // otherwise lose one. At 60 fps, 0.5 s is 30 frames and 0.005 s is none.
  int frames = static_cast<int>(std::llround(seconds / dt));
  RunFrames(std::max(frames, 0));
}

// Finds the starting objects by the first name, then walks down one level of direct children for
// each further name. It doesn't report a failure itself; null means a malformed path or no match.
GameObject* Driver::Resolve(const std::string& path) {
  std::vector<std::string> parts = SplitPath(path);
  if (parts.empty() || parts[0].empty()) return nullptr;
  std::vector<GameObject*> candidates;
  std::size_t next = 1;
  if (parts[0] == "**") {
    if (parts.size() < 2) return nullptr;
    for (GameObject* root : World::Get().RootObjects()) Collect(root, parts[1], candidates);
    next = 2;
  } else {
    for (GameObject* root : World::Get().RootObjects())
      if (root->name == parts[0]) candidates.push_back(root);
  }
  std::vector<GameObject*> matches;
  for (GameObject* c : candidates) {
    // Siblings may share a name, so a level holds every object reached so far. Once it is empty,
    // the remaining names leave it empty.
    std::vector<GameObject*> level{c};
    for (std::size_t i = next; i < parts.size(); ++i) {
      std::vector<GameObject*> deeper;
      for (GameObject* g : level)
        for (Transform* t : g->transform()->children())
          if (t->gameObject()->name == parts[i] && !t->gameObject()->destroyed()) deeper.push_back(t->gameObject());
      level = std::move(deeper);
    }
    matches.insert(matches.end(), level.begin(), level.end());
  }
  // Falling back to an inactive match lets callers tell a hidden object from an absent one.
  for (GameObject* g : matches)
    if (g->activeInHierarchy()) return g;
  return matches.empty() ? nullptr : matches.front();
}

std::string Driver::DumpJson() {
  json j;
  j["scene"] = SceneManager::GetActiveScene().name;
  j["time"] = Time::time;
  json roots = json::array();
  for (GameObject* g : World::Get().RootObjects()) roots.push_back(DumpObject(g));
  j["objects"] = roots;
  json prefs = json::object();
  // Without an attached store, "prefs" is still written, as an empty object.
  if (PrefStore* s = PlayerPrefs::Store()) {
    std::vector<std::string> keys = s->Keys();
    std::sort(keys.begin(), keys.end());
    for (const std::string& k : keys) {
      auto v = s->Find(k);
      if (!v) continue;
      if (v->type == PrefValue::Type::Int)
        prefs[k] = v->i;
      else if (v->type == PrefValue::Type::Float)
        prefs[k] = v->f;
      else
        prefs[k] = v->s;
    }
  }
  j["prefs"] = prefs;
  return j.dump(2);
}

// failures_ is also how RunLine and Expect notice that something was reported, so each error has
// to pass through here.
void Driver::Fail(int line, const std::string& text, const std::string& found) {
  ++failures_;
  std::cout << "FAIL line " << line << ": " << text << "\n     found: " << found << std::endl;
}

// An empty result has already been reported with its own reason, so callers just stop. An unset
// screenPointOf counts as having no place on screen.
std::optional<Vec2> Driver::PointOf(const std::string& path, int line, const std::string& text) {
  GameObject* go = Resolve(path);
  if (!go) {
    Fail(line, text, "no object at " + path);
    return std::nullopt;
  }
  if (!go->activeInHierarchy()) {
    Fail(line, text, path + " is not active");
    return std::nullopt;
  }
  std::optional<Vec2> p = screenPointOf ? screenPointOf(go) : std::nullopt;
  if (!p) Fail(line, text, path + " has no place on screen");
  return p;
}

// Gathers the usable controls showing the text, drops those that are off screen or covered, and
// returns the point nearest the pointer. It doesn't count a failure, so WaitForText can call it
// every frame. `why` is filled in even on success and matters only when nothing is returned.
std::optional<Vec2> Driver::FindText(const std::string& text, std::string& why) const {
  std::vector<GameObject*> found;
  for (GameObject* root : World::Get().RootObjects()) CollectControls(root, text, found);
  std::optional<Vec2> best;
  float bestDistance = 0;
  why = "no active, interactable object on screen shows \"" + text + "\"";
  for (GameObject* go : found) {
    std::optional<Vec2> p = screenPointOf ? screenPointOf(go) : std::nullopt;
    if (!p) continue;
    // Only what the child can reach: the topmost object at that point is the control or inside it.
    std::vector<RaycastResult> hits = EventSystem::Get().RaycastAll(*p);
    // The first hit is taken as the topmost. A hit on a label inside the control counts as the
    // control, and no hit at all doesn't count as covered.
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    if (top && top != go && !top->transform()->IsChildOf(go->transform())) {
      why = go->name + " is covered by " + top->name;
      continue;
    }
    const float d = Vec2::Distance(*p, pointer_);
    // With matches 100 and 40 away from the pointer, the second wins; on a tie the first one found
    // stays.
    if (!best || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<Vec2> Driver::PointOfText(const std::string& text, int line, const std::string& raw) {
  std::string why;
  std::optional<Vec2> p = FindText(text, why);
  if (!p) Fail(line, raw, why);
  return p;
}

// One line of a script as it runs: its words, and the checks every command
// makes of them (a failed check is reported as the line's failure).
struct Driver::Line {
  Driver& driver;
  // A reference to the caller's string, so a Line must not outlive the RunLine call that made it.
  // Failures quote this text, comment included.
  const std::string& raw;
  int n;
  std::string text;               // without its comment
  std::vector<std::string> w;     // its words; w[0] is the command

  // The count includes the command itself: `point X Y` needs 3.
  bool Need(std::size_t count) {
    if (w.size() >= count) return true;
    driver.Fail(n, raw, "too few words for '" + w[0] + "'");
    return false;
  }
  // `out` may be left unset when this returns false, so callers have to test the result before
  // reading it.
  bool Number(const std::string& s, double& out) {
    try {
      std::size_t used = 0;
      out = std::stod(s, &used);
      // std::stod stops at the first character it can't use: 12px gives 12 with 2 of 4 characters
      // used, and is refused.
      if (used == s.size()) return true;
    } catch (...) {
    }
    driver.Fail(n, raw, "'" + s + "' is not a number");
    return false;
  }
  void Fail(const std::string& found) { driver.Fail(n, raw, found); }
};

namespace {

// A point given from the top-left of the reference frame, as in a screenshot.
Vec2 ScreenPoint(double x, double yFromTop) {
  // Input and screenPointOf measure upwards from the bottom, so in the 1080-high frame a y of 100
  // from the top becomes 980.
  return Vec2{static_cast<float>(x), static_cast<float>(Screen::kReferenceHeight - yFromTop)};
}

// Unlike Line::Number this reports nothing, so Drag can use it to tell its two forms apart.
bool IsNumber(const std::string& s) {
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}

}  // namespace

// Returns true if the line added no failure. Blank and comment-only lines succeed without being
// counted as commands.
bool Driver::RunLine(const std::string& raw, int n) {
  Line l{*this, raw, n, StripComment(raw), {}};
  l.w = SplitWords(l.text);
  if (l.w.empty()) return true;
  ++commands_;
  const std::string& cmd = l.w[0];
  const int before = failures_;
  // Tested ahead of the plain wait, which would try to read "text" as seconds and fail.
  if (cmd == "wait" && l.w.size() >= 4 && l.w[1] == "text") {
    WaitForText(l);
  } else if (cmd == "wait") {
    double s;
    if (l.Need(2) && l.Number(l.w[1], s)) RunSeconds(s);
  } else if (cmd == "frames") {
    double f;
    if (l.Need(2) && l.Number(l.w[1], f)) RunFrames(static_cast<int>(f));
  } else if (cmd == "tap" || cmd == "press") {
    Tap(l, cmd == "tap");
  } else if (cmd == "release") {
    // The button goes up wherever the last command left the pointer, which is how `press`,
    // `point`, `release` makes a drag by hand.
    Input::FeedPointerMove(pointer_);
    Input::FeedPointerButton(0, false);
    pressed_ = false;
    Step();
  } else if (cmd == "point") {
    double x, y;
    if (l.Need(3) && l.Number(l.w[1], x) && l.Number(l.w[2], y)) {
      pointer_ = ScreenPoint(x, y);
      Input::FeedPointerMove(pointer_);
      Step();
    }
  } else if (cmd == "drag") {
    Drag(l);
  } else if (cmd == "key") {
    Key(l);
  } else if (cmd == "focus") {
    if (l.Need(2)) {
      if (l.w[1] == "lost" || l.w[1] == "gained") {
        Application::ReportFocus(l.w[1] == "gained");
        Step();
      } else {
        l.Fail("focus takes 'lost' or 'gained'");
      }
    }
  } else if (cmd == "set") {
    SetPref(l);
  } else if (cmd == "expect") {
    // Expect reads w[1] at once, so the word has to be known to exist before the call.
    if (!l.Need(2)) return false;
    Expect(l);
  } else if (cmd == "where") {
    // where PATH: "where PATH X Y", where a tap on PATH lands (from the top-left).
    if (l.Need(2)) {
      // Flips y back to count from the top, so the printed numbers can be given to `tap X Y` as
      // they are.
      if (std::optional<Vec2> p = PointOf(l.w[1], l.n, l.raw))
        std::cout << "where " << l.w[1] << " " << std::lround(p->x) << " "
                  << std::lround(Screen::kReferenceHeight - p->y) << std::endl;
    }
  } else if (cmd == "dump") {
    std::cout << DumpJson() << std::endl;
  } else if (cmd == "screenshot") {
    if (l.Need(2)) {
      std::string error;
      if (!screenshot) {
        l.Fail("no renderer: run the driver with --render under a display");
      } else if (!screenshot(RestAfter(l.text, 1), error)) {
        l.Fail(error);
      }
    }
  } else if (cmd == "echo") {
    std::cout << RestAfter(l.text, 1) << std::endl;
  } else {
    l.Fail("unknown command '" + cmd + "'");
  }
  return failures_ == before;
}

// wait text TEXT SECONDS: until a control the child can tap shows TEXT.
void Driver::WaitForText(Line& l) {
  double limit;
  // The last word is the time limit; whatever stands between "text" and it is the text.
  if (!l.Number(l.w.back(), limit)) return;
  std::string text = RestAfter(l.text, 2);
  // For `wait text "Play now" 5` the rest is "Play now" 5, whose quotes RestAfter keeps because
  // the line ends in 5. Cutting at the last space leaves "Play now", and the next step removes the
  // quotes.
  text = text.substr(0, text.rfind(' '));
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  // A limit of 2 s at 60 fps allows 120 frames. The text is looked for before each one, so text
  // already showing costs none.
  const int frames = static_cast<int>(std::lround(limit * options_.fps));
  std::string why;
  int i = 0;
  while (!FindText(text, why) && i++ < frames && !Application::quitRequested()) Step();
  if (!FindText(text, why)) l.Fail(why + " after " + l.w.back() + " s");
}

// tap PATH | tap X Y | tap text TEXT, and press the same without the release.
void Driver::Tap(Line& l, bool release) {
  const auto& w = l.w;
  std::optional<Vec2> p;
  double x, y;
  if (w.size() >= 3 && w[1] == "text") {
    p = PointOfText(RestAfter(l.text, 2), l.n, l.raw);
  } else if (w.size() >= 3 && l.Number(w[1], x) && l.Number(w[2], y)) {
    p = ScreenPoint(x, y);
  } else if (l.Need(2)) {
    p = PointOf(w[1], l.n, l.raw);
  }
  // The lookup has already reported why there is no point.
  if (!p) return;
  // Kept for a later `release`, and as the place from which FindText measures distance.
  pointer_ = *p;
  Input::FeedPointerMove(*p);
  Input::FeedPointerButton(0, true);
  pressed_ = true;
  // Button down and button up need a frame each; fed together, both would reach the app in the
  // same frame.
  Step();
  if (release) {
    Input::FeedPointerButton(0, false);
    pressed_ = false;
    Step();
  }
}

// drag PATH PATH SECONDS, or drag X1 Y1 X2 Y2 SECONDS in screen points.
void Driver::Drag(Line& l) {
  const auto& w = l.w;
  // Six words count the command, four coordinates and the time. Otherwise the words are two paths
  // and a time, which then stands in w[3] instead of w[5].
  const bool points = w.size() >= 6 && IsNumber(w[1]) && IsNumber(w[2]) && IsNumber(w[3]) && IsNumber(w[4]);
  double secs;
  if (!l.Need(4) || !l.Number(w[points ? 5 : 3], secs)) return;
  std::optional<Vec2> a, b;
  if (points) {
    a = ScreenPoint(std::stod(w[1]), std::stod(w[2]));
    b = ScreenPoint(std::stod(w[3]), std::stod(w[4]));
  } else {
    a = PointOf(w[1], l.n, l.raw);
    // The second path is looked up only if the first was found, so a drag reports one missing end
    // at a time.
    b = a ? PointOf(w[2], l.n, l.raw) : std::nullopt;
  }
  if (!a || !b) return;
  Input::FeedPointerMove(*a);
  Input::FeedPointerButton(0, true);
  Step();
  // At least two moves, even for 0 seconds. With 0.5 s at 60 fps there are 30 moves, plus one
  // frame each for press and release.
  int frames = std::max(2, static_cast<int>(std::lround(secs * options_.fps)));
  for (int i = 1; i <= frames; ++i) {
    // `i` starts at 1 and ends at `frames`, so the last move lands exactly on the target before
    // the button goes up.
    Input::FeedPointerMove(Vec2::Lerp(*a, *b, static_cast<float>(i) / frames));
    Step();
  }
  Input::FeedPointerButton(0, false);
  Step();
  pointer_ = *b;
  pressed_ = false;
}

// key NAME: pressed for a frame, then released.
void Driver::Key(Line& l) {
  if (!l.Need(2)) return;
  KeyCode k = KeyCodeFromName(l.w[1]);
  if (k == KeyCode::None) {
    l.Fail("unknown key '" + l.w[1] + "'");
    return;
  }
  // Down and up each get their own frame, so the app sees the key held for one whole step.
  Input::FeedKey(k, true);
  Step();
  Input::FeedKey(k, false);
  Step();
}

// set pref KEY int|float|string VALUE
void Driver::SetPref(Line& l) {
  const auto& w = l.w;
  if (l.Need(5) && w[1] == "pref") {
    const std::string& key = w[2];
    const std::string& type = w[3];
    // Taken from the line, so a string value may have several words; "" sets an empty string.
    std::string value = RestAfter(l.text, 4);
    double d;
    if (type == "string") {
      PlayerPrefs::SetString(key, value);
    } else if (type == "int" && l.Number(value, d)) {
      // Read as a double and cut towards zero: 3.9 is stored as 3.
      PlayerPrefs::SetInt(key, static_cast<int>(d));
    } else if (type == "float" && l.Number(value, d)) {
      PlayerPrefs::SetFloat(key, static_cast<float>(d));
    } else if (type != "int" && type != "float") {
      l.Fail("set pref takes int, float or string");
    }
  } else if (w.size() >= 2 && w[1] != "pref") {
    l.Fail("unknown 'set' command");
  }
}

// expect scene | pref | nopref | active | text | log | nolog | played
void Driver::Expect(Line& l) {
  const auto& w = l.w;
  const std::string& line = l.text;
  // When Need fails, the chain runs on to the last branch, which compares this count so that a
  // short line isn't also called an unknown expectation.
  const int before = failures_;
  const std::string& what = w[1];
  if (what == "scene" && l.Need(3)) {
    std::string got = SceneManager::GetActiveScene().name;
    if (got != w[2]) l.Fail(got);
  } else if (what == "pref" && l.Need(3)) {
    std::string want = RestAfter(line, 3);
    PrefStore* s = PlayerPrefs::Store();
    // Having no store is treated like a missing key.
    auto v = s ? s->Find(w[2]) : std::nullopt;
    if (!v) {
      l.Fail("no key " + w[2]);
    } else {
      std::string got = PrefText(*v);
      bool same = got == want;
      // Lets 0.50 match a stored 0.5, whose text is 0.5. An expected value that isn't a number
      // leaves the comparison failed.
      if (!same && v->type == PrefValue::Type::Float) {
        try {
          same = std::fabs(std::stod(want) - v->f) < 1e-5;
        } catch (...) {
        }
      }
      if (!same) l.Fail("\"" + got + "\"");
    }
  } else if (what == "nopref" && l.Need(3)) {
    if (PlayerPrefs::HasKey(w[2])) l.Fail("key " + w[2] + " = \"" + PrefText(*PlayerPrefs::Store()->Find(w[2])) + "\"");
  } else if (what == "active" && l.Need(4)) {
    GameObject* go = Resolve(w[2]);
    bool want = w[3] == "yes";
    if (w[3] != "yes" && w[3] != "no") {
      l.Fail("expect active takes yes or no");
    } else if (!go) {
      // An object that doesn't exist satisfies `no`.
      if (want) l.Fail("no object at " + w[2]);
    } else if (go->activeInHierarchy() != want) {
      l.Fail(go->activeInHierarchy() ? "active" : (go->activeSelf() ? "inactive (a parent is inactive)" : "inactive"));
    }
  } else if (what == "text" && l.Need(3)) {
    GameObject* go = Resolve(w[2]);
    std::string want = RestAfter(line, 3);
    if (!go) {
      l.Fail("no object at " + w[2]);
    } else if (!HasLabel(go)) {
      l.Fail(w[2] + " has no label");
    } else if (LabelOf(go) != want) {
      l.Fail("\"" + LabelOf(go) + "\"");
    }
  } else if (what == "log" || what == "nolog") {
    std::string want = RestAfter(line, 2);
    bool found = Log::Contains(want);
    if (what == "log" && !found) l.Fail("not logged");
    if (what == "nolog" && found) l.Fail("logged");
  } else if (what == "played" && l.Need(3)) {
    std::string want = RestAfter(line, 2);
    std::vector<std::string> played = playedClips ? playedClips() : std::vector<std::string>{};
    if (std::find(played.begin(), played.end(), want) == played.end()) {
      std::string last;
      // Lists at most the last five clips: with eight played, it starts at index 3.
      for (std::size_t i = played.size() > 5 ? played.size() - 5 : 0; i < played.size(); ++i) last += "\"" + played[i] + "\" ";
      l.Fail(played.empty() ? "nothing played" : "last played: " + last);
    }
  } else if (failures_ == before) {
    l.Fail("unknown expectation '" + what + "'");
  }
}

// A failed line doesn't stop the script; only the end of input or the app quitting does, and the
// summary is printed either way. The result is the driver's total so far.
int Driver::RunScript(std::istream& in, const std::string& scriptName) {
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so reported numbers match the script file.
    ++n;
    RunLine(line, n);
    std::cout.flush();  // a program driving the driver through a pipe reads each answer at once
    if (Application::quitRequested()) {
      std::cout << "driver: the app quit at line " << n << std::endl;
      break;
    }
  }
  std::cout << "driver: " << scriptName << ": " << commands_ << " commands, " << failures_ << " failed" << std::endl;
  return failures_;
}

}  // namespace lumo::app
