#pragma once
// The local history of this installation's finished games, which the
// grown-ups' progress page reads: the app keeps it itself, so the page works
// offline and without the content server. Every report the app sends adds
// one entry (the report sender records it). The history lives in the
// preference store under "PlayHistory" as a JSON array, oldest first, at most
// kPlayHistoryCapacity entries (past that the oldest goes); each entry goes
// to disk with the store's commit at the end of the frame that ends the game
// (no forced sync on the main thread), so a kill loses at most the game whose
// end it cuts short and never the entries before it (history_kill.sh). A
// stored value that cannot be read is logged and read as an empty history.
#include <cstddef>
#include <string>
#include <vector>

namespace lumo::shell {

inline constexpr const char* kPlayHistoryKey = "PlayHistory";
inline constexpr std::size_t kPlayHistoryCapacity = 300;

struct PlayedGame {
  std::string game;       // the game's scene name
  std::string played_on;  // the letter number "001".."028", a picture or a story
  int stars = -1;         // 0..3, or -1 when the game gives none
  std::string ended_at;   // the device's time, ISO 8601
};

void RecordPlayed(const PlayedGame& played);
// Oldest first.
std::vector<PlayedGame> PlayHistory();

// The letter number 1..28 a game was played on ("003"), or 0 for none.
int LetterNumber(const std::string& played_on);

}  // namespace lumo::shell
