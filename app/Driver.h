#pragma once
// The scripted driver: runs the app without a window at a fixed frame step,
// faster than real time, and executes a script of commands, one per line
// ("#" starts a comment):
//
//   wait SECONDS | wait text TEXT SECONDS | frames N
//   tap PATH | tap X Y | tap text TEXT | press PATH | release | point X Y
//   drag PATH PATH SECONDS | drag X1 Y1 X2 Y2 SECONDS
//   key NAME (left, right, up, down, space, escape = the device back key)
//   focus lost | focus gained
//   expect scene NAME | expect pref KEY VALUE | expect nopref KEY
//   expect active PATH yes|no | expect text PATH TEXT
//   expect log TEXT | expect nolog TEXT | expect played CLIP
//   set pref KEY int|float|string VALUE
//   dump | where PATH | screenshot FILE | echo TEXT
//
// PATH is object names joined by "/" from a root object; a leading "**/"
// matches at any depth; a name with spaces is written in double quotes.
// Screen coordinates X Y are reference pixels (1920 x 1080) from the top-left
// corner, as in a screenshot. `tap text TEXT` taps the active, interactable
// control whose own label, or a label below it, shows TEXT, the one nearest
// the pointer when several do; `wait text TEXT SECONDS` runs frames until one
// does (at most SECONDS). `dump` gives each control's "interactable".
// The driver flushes its output after every command, so another program can
// drive it line by line through a pipe. A failed expectation prints the line and what was
// found; the run goes on and ends with a non-zero status.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lumo {
class GameObject;
}

namespace lumo::app {

struct DriverOptions {
  int fps = 60;
  bool lockstepNetwork = true;  // while requests run, frames wait for the network up to one frame of real time
};

class Driver {
 public:
  explicit Driver(DriverOptions options = {});

  // Filled in by the platform backend: where an object is on screen (reference
  // pixels, origin lower-left), and a screenshot of the current frame.
  static inline std::function<std::optional<Vec2>(GameObject*)> screenPointOf;
  static inline std::function<bool(const std::string& path, std::string& error)> screenshot;
  // Clips played since start, newest last (from the audio backend).
  static inline std::function<std::vector<std::string>()> playedClips;

  // Returns the number of failed expectations and script errors.
  int RunScript(std::istream& in, const std::string& scriptName);
  bool RunLine(const std::string& line, int lineNumber);

  void RunFrames(int n);
  void RunSeconds(double seconds);

  // Resolves a driver PATH; prefers an active object when several match.
  static GameObject* Resolve(const std::string& path);
  static std::string DumpJson();

  // Where `tap text TEXT` would tap now; `why` says why nothing when it would not.
  std::optional<Vec2> FindText(const std::string& text, std::string& why) const;

  int failures() const { return failures_; }
  int commands() const { return commands_; }

 private:
  struct Line;
  void Step();
  void Fail(int line, const std::string& text, const std::string& found);
  // The commands that take more than a few lines, each given its line.
  void WaitForText(Line& line);
  void Tap(Line& line, bool release);
  void Drag(Line& line);
  void Key(Line& line);
  void SetPref(Line& line);
  void Expect(Line& line);
  std::optional<Vec2> PointOf(const std::string& path, int line, const std::string& text);
  std::optional<Vec2> PointOfText(const std::string& text, int line, const std::string& raw);

  DriverOptions options_;
  int failures_ = 0;
  int commands_ = 0;
  bool pressed_ = false;
  Vec2 pointer_{0, 0};
};

// Splits a script line into words; double quotes group words.
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace lumo::app
