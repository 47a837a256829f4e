#pragma once
// The student exchange: a school's server can hand a child the picture their
// teacher chose. When the jigsaw gallery starts, `GetStudentPuzzle` asks the
// exchange (a GET with the key in the "TOKEN" header) and reads three marked
// values out of the answer: the student id, the game code and the game data
// (picture address, word, word sound).
//
// The address and the key are settings (LUMO_STUDENT_URL, LUMO_STUDENT_KEY),
// never built in; neither the key nor the header is ever logged. Without
// both, the exchange logs that it cannot run and stores nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace lumo::pictures {

struct StudentAnswer {
  std::string studentID;
  std::string gameCode;
  std::string rawGameData;               // between its markers, as sent
  std::optional<std::string> gameData;   // escapes resolved, quotes and brackets gone; empty if it did not parse
  std::vector<std::string> items;        // the game data split at ","
};

// Reads the three marked values of an answer.
StudentAnswer ParseStudentAnswer(const std::string& body);
// Resolves backslash escapes as regular expressions write them (\uXXXX,
// \xXX, \n, \t, \r, \f, \v, \0 and an escaped character standing for
// itself). Null for a backslash at the end or a \u or \x without its digits.
std::optional<std::string> Unescape(const std::string& text);

class GetStudentPuzzle : public Component {
 public:
  GetStudentPuzzle();
  std::string URL;     // default: the setting LUMO_STUDENT_URL
  std::string APIkey;  // default: the setting LUMO_STUDENT_KEY
  std::string data;    // the raw answer
  std::string studentID, Gamecode, GameData;
  std::vector<std::string> AllGameData;
  UIEvent<> onPicture;  // the exchange brought a picture

  void Start() override;
  // The picture the exchange brought, stored again for the jigsaw (a gallery
  // fills the same keys while it loads).
  bool StorePicture() const;
  bool hasPicture() const { return AllGameData.size() >= 3; }
  bool finished() const { return finished_; }
  std::string typeName() const override { return "GetStudentPuzzle"; }

 private:
  Task Exchange();
  bool finished_ = false;
};

}  // namespace lumo::pictures
