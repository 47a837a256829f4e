#pragma once
// Engine log: one line per message, at info, warning or error level, written to
// standard error and to a log file in the data folder. Tests and the scripted
// driver read back what was logged through Lines()/Contains().
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Opens (appends to) the log file. Until then lines go to standard error only.
  static void OpenFile(const std::string& path);
  static void CloseFile();
  // Standard error can be silenced (benchmarks, quiet driver runs).
  static void SetEchoToStderr(bool on);

  // Lines logged since start or since the last Clear(), oldest first. The
  // buffer keeps the newest kMaxKept lines.
  static const std::vector<LogLine>& Lines();
  static bool Contains(std::string_view text);
  static void Clear();
  static constexpr std::size_t kMaxKept = 20000;

  // Extra sink (the driver uses it to stream lines); empty to remove.
  static void SetListener(std::function<void(const LogLine&)> listener);
};

const char* ToString(LogLevel level);

}  // namespace lumo
