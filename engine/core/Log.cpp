/*
 * Sends each message as a single line to standard error, the log file if open and the listener if
 * set, then keeps it in memory for Lines() and Contains(). All levels pass through Write(), which
 * works on one shared static state.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace lumo {
namespace {

struct LogState {
  std::vector<LogLine> lines;
  std::FILE* file = nullptr;
  bool echo = true;
  std::function<void(const LogLine&)> listener;
};

LogState& State() {
  static LogState s;
  return s;
}

// A log line is one line: embedded newlines would break readers of the file.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  LogLine line{level, OneLine(text)};
  if (s.echo) std::fprintf(stderr, "[%s] %s\n", ToString(level), line.text.c_str());
  if (s.file) {
    std::fprintf(s.file, "[%s] %s\n", ToString(level), line.text.c_str());
    // Flushed per line, so what was logged is handed to the system even if the program then
    // crashes.
    std::fflush(s.file);
  }
  if (s.listener) s.listener(line);
  // At 20000 lines the oldest 5000 go in one step, so the costly shift of the vector happens once
  // per 5000 messages, not on each one.
  if (s.lines.size() >= kMaxKept) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKept / 4);
  s.lines.push_back(std::move(line));
}

void Log::OpenFile(const std::string& path) {
  // Closes a file opened earlier, so its handle is not leaked.
  CloseFile();
  State().file = std::fopen(path.c_str(), "a");
  // The file is null here, so this warning reaches only the other outputs.
  if (!State().file) Write(LogLevel::Warning, "Cannot open the log file " + path);
}

void Log::CloseFile() {
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

void Log::SetEchoToStderr(bool on) { State().echo = on; }

const std::vector<LogLine>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view text) {
  for (const LogLine& l : State().lines) {
    if (l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void Log::Clear() { State().lines.clear(); }

void Log::SetListener(std::function<void(const LogLine&)> listener) { State().listener = std::move(listener); }

}  // namespace lumo
