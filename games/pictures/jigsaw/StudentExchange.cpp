#include "games/pictures/jigsaw/StudentExchange.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::pictures {

namespace {

std::string QuotesToSpaces(std::string s) {
  for (char& c : s)
    if (c == '"') c = ' ';
  return s;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// `digits` hex digits at text[i]; -1 when they are not all there.
long ReadHex(const std::string& text, std::size_t i, int digits) {
  if (i + static_cast<std::size_t>(digits) > text.size()) return -1;
  long v = 0;
  for (int k = 0; k < digits; ++k) {
    const int h = HexValue(text[i + static_cast<std::size_t>(k)]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

}  // namespace

std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    const char c = text[i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case 'a': out += '\a'; break;
      case 'e': out += '\x1B'; break;
      case '0': out += '\0'; break;
      case 'u': {
        long cp = ReadHex(text, i + 1, 4);
        if (cp < 0) return std::nullopt;
        i += 4;
        // A surrogate pair written as two escapes is one character.
        if (cp >= 0xD800 && cp <= 0xDBFF && text.compare(i + 1, 2, "\\u") == 0) {
          const long low = ReadHex(text, i + 3, 4);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) return std::nullopt;  // half a pair
        AppendUtf8(out, static_cast<uint32_t>(cp));
        break;
      }
      case 'x': {
        const long v = ReadHex(text, i + 1, 2);
        if (v < 0) return std::nullopt;
        i += 2;
        AppendUtf8(out, static_cast<uint32_t>(v));
        break;
      }
      default: out += c; break;  // \" \\ \/ \[ ... stand for the character itself
    }
  }
  return out;
}

StudentAnswer ParseStudentAnswer(const std::string& body) {
  StudentAnswer a;
  a.studentID = content::Trim(QuotesToSpaces(content::GetBetween(body, "kStudentId:", "endkStudentId")));
  a.gameCode = content::Trim(QuotesToSpaces(content::GetBetween(body, "kGameCode:", "endkGameCode")));
  a.rawGameData = content::GetBetween(body, "kGameData:", "endkGameData");
  auto unescaped = Unescape(a.rawGameData);
  if (!unescaped) return a;
  std::string g = content::Trim(QuotesToSpaces(*unescaped));
  if (!g.empty() && g.front() == '[') g.erase(0, 1);
  if (!g.empty() && g.back() == ']') g.pop_back();
  a.gameData = g;
  a.items = content::SplitList(g, ",");
  return a;
}

GetStudentPuzzle::GetStudentPuzzle() {
  URL = Settings::Get("LUMO_STUDENT_URL");
  APIkey = Settings::Get("LUMO_STUDENT_KEY");
}

void GetStudentPuzzle::Start() { StartCoroutine(Exchange()); }

Task GetStudentPuzzle::Exchange() {
  if (URL.empty() || APIkey.empty()) {
    Log::Error(std::string("GetStudentPuzzle: the student exchange has no ") +
               (URL.empty() ? "address" : "key") + "; nothing stored");
    finished_ = true;
    co_return;
  }
  auto req = WebRequest::Get(URL);
  req->SetRequestHeader("TOKEN", APIkey);
  req->Send();
  co_await WaitDone(req);
  finished_ = true;
  if (req->result() != WebResult::Success) {
    Log::Error("GetStudentPuzzle: the student exchange failed: " + req->error());
    co_return;
  }
  data = req->text();
  const StudentAnswer a = ParseStudentAnswer(data);
  studentID = a.studentID;
  Gamecode = a.gameCode;
  PlayerPrefs::SetString(keys::StudentID, studentID);
  PlayerPrefs::SetString(keys::GameCode, Gamecode);
  if (!a.gameData) {
    Log::Error("GetStudentPuzzle: the game data has a broken escape; no picture stored");
    co_return;
  }
  GameData = *a.gameData;
  Log::Info(GameData);
  if (a.items.size() < 3) {
    Log::Warning("GetStudentPuzzle: the game data has " + std::to_string(a.items.size()) +
                 " item(s), three are needed; no picture stored");
    co_return;
  }
  AllGameData = a.items;
  StorePicture();
  onPicture.Invoke();
}

bool GetStudentPuzzle::StorePicture() const {
  if (!hasPicture()) return false;
  PlayerPrefs::SetString(keys::StudentID, studentID);
  PlayerPrefs::SetString(keys::GameCode, Gamecode);
  PlayerPrefs::SetString(keys::UrlPhoto, content::Trim(AllGameData[0]));
  PlayerPrefs::SetString(keys::Word, content::Trim(AllGameData[1]));
  PlayerPrefs::SetString(keys::WordSound, content::Trim(AllGameData[2]));
  return true;
}

}  // namespace lumo::pictures
