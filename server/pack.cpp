/*
 * Loads a content pack from disk into lookup tables and answers queries from them. Loading
 * resolves the root, reads and checks the JSON documents, then indexes the media and site trees by
 * request path; what makes the pack unusable is thrown as PackError, lesser problems go to the
 * warnings. Afterwards the lookups only read the tables, so threads can share them without a lock.
 * The one thing that still changes is the cached content of each file, held in an atomic pointer.
 */
#include "pack.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace lumo::server {

namespace {

// Files up to this size stay in memory once read; the sample pack's largest
// files (letter videos) are far below it.
constexpr std::uintmax_t kCacheLimit = 32u << 20;

// An empty file gives an empty string: copying nothing sets the fail bit on the output stream, and
// only the input stream is checked.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw PackError(p, "cannot be opened for reading");
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) throw PackError(p, "could not be read");
  return out.str();
}

bool is_game_code_name(const std::string& s) {
  // The lambda takes unsigned char because std::isalnum is undefined for negative values, which
  // bytes above 0x7F can be as plain char.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
  });
}

// Why `text` is not a record list, or "" when it is one.
std::string record_list_problem(const std::string& text) {
  // With the last argument false a syntax error gives a discarded value instead of an exception.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object() || !doc.contains("Gdata")) return "no \"Gdata\" member";
  if (!doc["Gdata"].is_array()) return "\"Gdata\" is not an array";
  std::size_t i = 0;
  for (const auto& rec : doc["Gdata"]) {
    // The order matters: operator[] on a const object must not be asked for a missing key, so
    // contains() comes first. Records are counted from 0 in the message.
    if (!rec.is_object() || !rec.contains("data_string") || !rec["data_string"].is_string()) {
      return "record " + std::to_string(i) + " has no string \"data_string\"";
    }
    ++i;
  }
  return {};
}

// Compares whole path components, so "/srv/pack2" does not count as inside "/srv/pack" as it would
// with a text prefix. The root itself counts as inside. Both paths must already be resolved, since
// ".." is compared as an ordinary name.
bool inside(const fs::path& root, const fs::path& p) {
  auto r = root.begin();
  auto q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (q == p.end() || *r != *q) return false;
  }
  return true;
}

// Indexes every regular file under `dir` by `prefix` + its relative path.
// Symlinks are followed only when their target stays inside the pack.
void index_tree(const fs::path& canonical_root, const fs::path& dir, const std::string& prefix,
                std::map<std::string, PackFile>& out, std::vector<std::string>& warnings) {
  std::error_code ec;
  // Both trees are optional; a missing one just adds no entries.
  if (!fs::exists(dir, ec)) return;
  if (!fs::is_directory(dir, ec)) throw PackError(dir, "is not a directory");
  fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec);
  if (ec) throw PackError(dir, "cannot be listed: " + ec.message());
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) throw PackError(dir, "cannot be listed: " + ec.message());
    const fs::path& p = it->path();
    const fs::path rel = p.lexically_relative(dir);
    const bool is_link = it->is_symlink(ec);
    if (is_link) {
      const fs::path target = fs::weakly_canonical(p, ec);
      if (ec || !inside(canonical_root, target)) {
        warnings.push_back(p.string() + " is a link that leads out of the pack; not served");
        continue;
      }
      if (!fs::is_regular_file(target, ec)) continue;  // linked directories are not walked
    } else if (!it->is_regular_file(ec)) {
      continue;
    }
    // A link is served through its resolved target, so that it cannot be
    // pointed elsewhere after the check.
    const fs::path disk_path = is_link ? fs::canonical(p, ec) : p;
    const std::uintmax_t size = fs::file_size(disk_path, ec);
    if (ec) throw PackError(p, "cannot be read: " + ec.message());
    // Built in place by operator[], as the atomic member makes a PackFile neither copyable nor
    // movable. With prefix "/media/" the file "sounds/1.mp3" gets the key "/media/sounds/1.mp3".
    PackFile& f = out[prefix + rel.generic_string()];
    f.disk_path = disk_path;
    f.size = size;
    // Taken from the name in the pack, not from a link's target: a link "a.mp3" to "x.bin" is sent
    // as audio/mpeg.
    f.content_type = content_type_for(p);
  }
}

}  // namespace

PackError::PackError(const fs::path& file, const std::string& what)
    : std::runtime_error(file.string() + ": " + what), file_(file) {}

std::unique_ptr<ContentPack> ContentPack::load(const fs::path& dir, std::vector<std::string>& warnings) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw PackError(dir, "is not a pack directory");
  auto pack = std::make_unique<ContentPack>();
  // Link targets are resolved before they are compared with the root, so the root has to be
  // resolved too.
  pack->root_ = fs::canonical(dir, ec);
  if (ec) throw PackError(dir, "cannot be resolved: " + ec.message());
  const fs::path& root = pack->root_;

  const fs::path records = root / "records";
  if (!fs::is_directory(records, ec)) throw PackError(records, "is missing (every pack has a records/ folder)");
  // An error on opening or advancing ends the loop and is thrown below it, so a half-listed folder
  // is not taken for a complete one.
  for (fs::directory_iterator it(records, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (!it->is_regular_file(ec) || p.extension() != ".json") {
      warnings.push_back(p.string() + " is not a .json record answer; ignored");
      continue;
    }
    const std::string code = p.stem().string();
    if (!is_game_code_name(code)) {
      warnings.push_back(p.string() + ": \"" + code + "\" is not a game code; ignored");
      continue;
    }
    std::string text = read_file(p);
    if (const std::string why = record_list_problem(text); !why.empty()) {
      warnings.push_back(p.string() + " is not a record list (" + why + "); served as it stands");
    }
    pack->records_.emplace(code, std::move(text));
  }
  if (ec) throw PackError(records, "cannot be listed: " + ec.message());

  const fs::path settings = root / "settings.json";
  if (fs::exists(settings, ec)) {
    std::string text = read_file(settings);
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw PackError(settings, "is not valid JSON");
    if (!doc.is_object()) throw PackError(settings, "must be one JSON object of settings by key");
    // Only flat values are accepted; one null, array or nested object refuses the whole pack.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (!it->is_string() && !it->is_number() && !it->is_boolean()) {
        throw PackError(settings, "setting \"" + it.key() + "\" must be a string, a number or a boolean");
      }
    }
    // The parsed document served only for the checks; the text is kept byte for byte as it was in
    // the file.
    pack->settings_ = std::move(text);
  } else {
    warnings.push_back(settings.string() + " is missing; remote settings answer {}");
  }

  const fs::path faults = root / "faults.json";
  if (fs::exists(faults, ec)) {
    json doc = json::parse(read_file(faults), nullptr, false);
    if (doc.is_discarded()) throw PackError(faults, "is not valid JSON");
    try {
      pack->faults_ = FaultTable::from_json(doc);
    } catch (const std::invalid_argument& e) {
      // Rethrown as PackError, so the caller has one type to catch and the message names the file.
      throw PackError(faults, e.what());
    }
  }

  // Titles only dress the reports page: a file that cannot be read is warned
  // about, never a reason to refuse the pack. Only text titles are taken.
  const fs::path titles = root / "game-titles.json";
  if (fs::exists(titles, ec)) {
    json doc = json::parse(read_file(titles), nullptr, false);
    if (!doc.is_object()) {
      warnings.push_back(titles.string() + " is not a JSON object of titles; the reports page shows scene names");
    } else {
      for (const auto& [scene, title] : doc.items())
        if (title.is_string()) pack->game_titles_.emplace(scene, title.get<std::string>());
    }
  }

  index_tree(root, root / "media", "/media/", pack->media_, warnings);
  index_tree(root, root / "site", "/", pack->site_, warnings);
  return pack;
}

// The pointer leads into the table and stays valid as long as the pack lives, since no entry is
// removed after loading.
const std::string* ContentPack::record(const std::string& game_code) const {
  auto it = records_.find(game_code);
  return it == records_.end() ? nullptr : &it->second;
}

const PackFile* ContentPack::media(const std::string& url_path) const {
  auto it = media_.find(url_path);
  return it == media_.end() ? nullptr : &it->second;
}

const PackFile* ContentPack::site(const std::string& url_path) const {
  std::string p = url_path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // "/home/" is tried as "/home", "/home.html" and "/home/index.html". For "/" the slash is
  // dropped before the last one, which gives "/index.html" and not "//index.html".
  for (const std::string& candidate : {p, p + ".html", (p == "/" ? std::string() : p) + "/index.html"}) {
    if (auto it = site_.find(candidate); it != site_.end()) return &it->second;
  }
  return nullptr;
}

// Two threads may both find the file unread and read it twice; each returns its own copy and the
// later store stays. The shared pointer keeps the bytes alive for a response still being sent.
std::shared_ptr<const std::string> ContentPack::contents(const PackFile& file) const {
  if (auto data = file.loaded.load()) return data;
  std::shared_ptr<const std::string> data;
  try {
    data = std::make_shared<const std::string>(read_file(file.disk_path));
  } catch (const PackError&) {
    // A failure is not remembered, so the next request tries the disk again.
    return nullptr;
  }
  // Larger files are read anew on each call and freed once the last user lets go.
  if (data->size() <= kCacheLimit) file.loaded.store(data);
  return data;
}

bool ContentPack::is_loaded(const PackFile& file) const { return file.loaded.load() != nullptr; }

std::string content_type_for(const fs::path& name) {
  std::string ext = name.extension().string();
  // Lower-cased first, so "A.MP3" finds ".mp3".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::map<std::string, std::string> types = {
      {".mp3", "audio/mpeg"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".mp4", "video/mp4"},
      {".json", "application/json"},
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".apk", "application/vnd.android.package-archive"},
  };
  auto it = types.find(ext);
  return it == types.end() ? "application/octet-stream" : it->second;
}

std::string substitute_base(const std::string& text, const std::string& base) {
  static const std::string token = "{{BASE}}";
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t from = 0;
  // The search goes on behind the token, so inserted text is not searched again. For "a{{BASE}}/b"
  // the token is at 1, "a" and the base are appended, and from becomes 9, which leaves "/b" for
  // the last append.
  for (std::size_t at; (at = text.find(token, from)) != std::string::npos; from = at + token.size()) {
    out.append(text, from, at - from);
    out += base;
  }
  out.append(text, from, std::string::npos);
  return out;
}

bool is_clean_request_path(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  std::size_t start = 1;
  // The bound includes path.size() so that the empty segment after a final slash is looked at too.
  // In "/a//b" the second segment is empty at end 3 of 5, which refuses the path; "/" alone
  // passes.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view seg(path.data() + start, end - start);
    // An empty last segment ("/lumoapp/") is fine; an empty inner one is not.
    if ((seg.empty() && end != path.size()) || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace lumo::server
