// A content pack: the directory the server serves. Layout (see
// content-pack/README.md for the full contract):
//
//   records/CODE.json   answer of "/App/Get.php?game_code=CODE", served as it stands
//   settings.json       the remote settings document ("/App/RemoteSettings.json")
//   faults.json         optional faults by game code or path
//   game-titles.json    optional Arabic titles of the games by scene name (reports page)
//   media/...           served under "/media/..."
//   site/...            served at the web site's own paths ("/home", "/game/3", "/lumoapp", ...)
//
// The pack is read once at start. Record answers and settings are kept in
// memory; media and site files are indexed at start and read on first use.
#pragma once

#include <cstdint>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "faults.hpp"

namespace lumo::server {

// A pack that cannot be served. `file` is the path of the offending file.
class PackError : public std::runtime_error {
public:
  PackError(const std::filesystem::path& file, const std::string& what);
  const std::filesystem::path& file() const { return file_; }

private:
  std::filesystem::path file_;
};

struct PackFile {
  std::filesystem::path disk_path;
  std::uintmax_t size = 0;
  std::string content_type;
  // The contents once read (see ContentPack::contents); read by every
  // connection thread without a lock of the whole pack.
  mutable std::atomic<std::shared_ptr<const std::string>> loaded;
};

class ContentPack {
public:
  // Reads the pack in `dir`. Problems that still leave a servable pack
  // (a record answer that is not a record list, a symlink out of the pack)
  // are appended to `warnings`; anything else throws PackError.
  static std::unique_ptr<ContentPack> load(const std::filesystem::path& dir, std::vector<std::string>& warnings);

  // The stored answer for a game code, or nullptr.
  const std::string* record(const std::string& game_code) const;
  const std::string& settings() const { return settings_; }
  const FaultTable& faults() const { return faults_; }
  // Game titles by scene name; a pack without them, or with an unreadable
  // file (warned about), has none and the reports page shows scene names.
  const std::map<std::string, std::string>& game_titles() const { return game_titles_; }

  // A media file by request path ("/media/sounds/letters_name/1.mp3").
  const PackFile* media(const std::string& url_path) const;
  // A site file by request path: the path itself, then path + ".html",
  // then path + "/index.html".
  const PackFile* site(const std::string& url_path) const;

  // Contents of an indexed file; cached after the first read. Returns
  // nullptr when the file can no longer be read.
  std::shared_ptr<const std::string> contents(const PackFile& file) const;
  // True when contents() answers from memory (no disk read).
  bool is_loaded(const PackFile& file) const;

  const std::filesystem::path& root() const { return root_; }
  std::size_t record_count() const { return records_.size(); }
  std::size_t file_count() const { return media_.size() + site_.size(); }

private:
  std::filesystem::path root_;
  std::map<std::string, std::string> records_;
  std::string settings_ = "{}";
  FaultTable faults_;
  std::map<std::string, std::string> game_titles_;
  std::map<std::string, PackFile> media_;  // by "/media/..." path
  std::map<std::string, PackFile> site_;   // by "/..." path
};

// The content type the server sends for a file name.
std::string content_type_for(const std::filesystem::path& name);

// Replaces every "{{BASE}}" with `base` (scheme://host:port, no slash at the end).
std::string substitute_base(const std::string& text, const std::string& base);

// True for a request path the pack may be asked for: absolute, and without
// "..", "." or empty segments, backslashes or NUL bytes.
bool is_clean_request_path(const std::string& path);

}  // namespace lumo::server
